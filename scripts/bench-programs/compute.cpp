// compute.e as a person would write it in C++: an array of 10,000 integers
// swept with modular arithmetic, ten million calls of a small function with a
// value and a reference parameter, and a string built from integers two
// million times, started again at 200 bytes and compared with the last one.
// Prints what compute.e prints.
#include <iostream>
#include <string>

static void step(int x, int& acc) {
    acc = (acc * 31 + x) % 1000003;
}

int main() {
    static int a[10000];
    for (int i = 0; i < 10000; ++i)
        a[i] = i * 7 % 10007;
    for (int p = 0; p < 100; ++p)
        for (int i = 0; i < 10000; ++i)
            a[i] = (a[i] * 31 + a[(i + 1) % 10000] + p) % 1000003;
    int sum = 0;
    for (int i = 0; i < 10000; ++i)
        sum = (sum + a[i]) % 1000003;

    int acc = 1;
    for (int i = 0; i < 10000000; ++i)
        step(i, acc);

    std::string s, last;
    int less = 0, restarts = 0;
    for (int i = 0; i < 2000000; ++i) {
        s += std::to_string(i % 97);
        if (s.size() < 200)
            continue;
        if (s < last)
            ++less;
        last = s;
        s.clear();
        ++restarts;
    }
    std::cout << sum << " " << acc << " " << restarts << " " << less << " " << s.size() << " " << last << std::endl;
    return 0;
}
