// The smallest C++ program of the kind a user builds: the yardstick of the
// build of a QUV/E project after an edit.
#include <iostream>
#include <string>

int main() {
    const std::string greeting = "hello, world";
    std::cout << greeting << std::endl;
    return 0;
}
