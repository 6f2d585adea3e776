// The text of a value, which the library makes without a stream: byte for
// byte what std::ostream's << writes, over many values of every type a String
// takes; and a QUV/E program, built with our tool chain, that writes each
// value through String + and through Writeln.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include "quv.hpp"
#include "tool_run.hpp"

namespace {

template <typename T>
std::string streamed(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename T>
void expectStreamText(const T& value) {
    ASSERT_EQ(quv_runtime::text(value), streamed(value)) << "a value of " << typeid(T).name();
}

template <typename T>
T fromBits(std::uint64_t bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(Text, IntegersAndTruthValuesAsTheStreamWritesThem) {
    for (int v : {0, 1, -1, 9, 10, 99, 100, -100, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        expectStreamText(v);
    for (long long v : {std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min(), -2147483648LL}) {
        expectStreamText(v);
        expectStreamText(static_cast<long>(v));
    }
    expectStreamText(std::numeric_limits<unsigned>::max());
    expectStreamText(std::numeric_limits<unsigned long>::max());
    expectStreamText(std::numeric_limits<unsigned long long>::max());
    expectStreamText(true);
    expectStreamText(false);
    std::mt19937_64 random(64);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random() >> (random() % 64);
        expectStreamText(static_cast<int>(bits));
        expectStreamText(static_cast<long>(bits));
        expectStreamText(static_cast<unsigned>(bits));
    }
}

TEST(Text, FloatingPointNumbersAsTheStreamWritesThem) {
    const float least = std::numeric_limits<float>::min();
    for (float v : {1e7f, 333333.0f, 1.25e-5f, -0.0f, 0.0f, 1.0f / 3, 16777216.0f, 3.40282347e+38f, least, least / 4,
                    std::numeric_limits<float>::denorm_min(), 999999.5f, 123456.7f, 0.1f, 1e-4f, 1e-5f,
                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()})
        expectStreamText(v);
    std::mt19937_64 random(64);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        // Any float and any double, NaNs of both signs, denormals and the
        // infinities among them; and numbers of few digits, where rounding
        // to six digits meets its ties.
        expectStreamText(fromBits<float>(bits & 0xffffffffu));
        expectStreamText(fromBits<double>(bits));
        expectStreamText(static_cast<double>(static_cast<std::int32_t>(bits)) / (1 << (bits >> 59)));
    }
    for (long double v : {0.0L, -0.0L, 1.0L / 3, 1e300L * 1e300L, std::numeric_limits<long double>::min()})
        expectStreamText(v);
}

TEST(Text, OtherTypesGoThroughAStream) {
    expectStreamText('A');
    expectStreamText(static_cast<short>(-12));
    expectStreamText(std::string("text"));
}

// One value a program writes: the QUV/E expression, and its text (null: a
// NaN, whose sign the machine's arithmetic decides).
struct WrittenValue {
    const char* expression;
    const char* text;
};

const WrittenValue kWritten[] = {
    {"0", "0"},
    {"2147483647", "2147483647"},
    {"-2147483648", "-2147483648"},
    {"least", "-2147483648"},
    {"10000000.0", "1e+07"},
    {"333333.0", "333333"},
    {"0.0000125", "1.25e-05"},
    {"-0.0", "-0"},
    {"1.0 / 3.0", "0.333333"},
    {"1.0 / zero", "inf"},
    {"-1.0 / zero", "-inf"},
    {"zero / zero", nullptr},
    {"-(zero / zero)", nullptr},
    {"16777216.0", "1.67772e+07"},
    {"340282346638528859811704183484516925440.0", "3.40282e+38"},
    {"0.0000000000000000000000000000000000000117549435", "1.17549e-38"},
    {"0.0000000000000000000000000000000000000117549435 / 4.0", "2.93874e-39"},
    {"tenth", "0.1"},
    {"123456.7", "123457"},
    {"999999.5", "1e+06"},
    {"$T", "1"},
    {"$F", "0"},
    {"1 < 2", "1"},
};

// The program: for each value, a String + of it and a Writeln of it, each
// on a line of its own.
std::string writingProgram() {
    std::string statements;
    for (size_t i = 0; i < std::size(kWritten); ++i) {
        const std::string n = std::to_string(i), e = kWritten[i].expression;
        statements += "            LB = s" + n + " => $O s = \"\" + (" + e + ") ^ $OLB = NEXT;\n" +
                      "            LB = a" + n + " => Writeln(s);\n" +
                      "            LB = b" + n + " => Writeln(" + e + ");\n";
    }
    return "%Prog texts == [ ]\n[\n    [\n"
           "        %Loc [ zero, tenth : Float; least : Int; s : String ]\n"
           "        %Stm [\n"
           "            LB = i => $O zero = 0.0 ^ $O tenth = 0.1 ^ $O least = -2147483648 ^ $OLB = NEXT;\n" +
           statements + "            LB = e => $OLB = RETURN\n        ]\n    ]\n].\n";
}

TEST(Text, AProgramWritesAValueAsItsStringTakesIt) {
    TempFolder dir;
    std::ofstream(dir / "texts.e") << writingProgram();
    std::ofstream(dir / "texts.prj") << "[QuvBench]\nProject Name=texts\nProject File Num=1\nFile 1=texts.e\n";
    const RunResult build = runCommand("cd '" + dir.path + "' && QuvMakePath='" QUV_TOOLCHAIN_DIR
                                       "' QUVINCLUDEPATH='" QUV_RUNTIME_DIR "' QUVLIBPATH='" QUV_TOOLCHAIN_DIR
                                       "' " QUVC_PATH " build texts.prj 2>&1");
    ASSERT_EQ(build.status, 0) << build.out;
    const RunResult run = runCommand("cd '" + dir.path + "' && ./texts.exe");
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::multiset<std::string> nans;
    for (const WrittenValue& v : kWritten) {
        SCOPED_TRACE(v.expression);
        std::string added, written;
        ASSERT_TRUE(std::getline(lines, added) && std::getline(lines, written)) << run.out;
        EXPECT_EQ(added, written);
        if (v.text)
            EXPECT_EQ(added, v.text);
        else
            nans.insert(added);
    }
    EXPECT_EQ(nans, (std::multiset<std::string>{"-nan", "nan"}));
    std::string rest;
    EXPECT_FALSE(std::getline(lines, rest)) << rest;
}

}  // namespace
