// What the differential check draws: among a thousand random programs, at
// least one in ten holds each of the pieces that reach what a program prints
// (recursion, a channel carrying more than 8 values, a select whose taken
// alternative shows, a channel test whose outcome is printed), the rarer
// pieces at least one in thirty or fifty, and what `quvgen kinds` says a
// program holds is what its expected output shows; a local handed out to
// another source comes from a source that takes no address.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tool_run.hpp"

namespace {

struct Report {
    std::map<unsigned, std::set<std::string>> bySeed;
    std::map<std::string, long> shares;
    long programs = 0;
};

Report kinds(unsigned first, unsigned count)
{
    const RunResult r = runCommand(std::string(QUVGEN_PATH) + " kinds " + std::to_string(first) + " " +
                                   std::to_string(count) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    Report report;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string what, word;
        words >> what;
        if (what == "seed") {
            unsigned seed = 0;
            words >> seed;
            auto& held = report.bySeed[seed];
            while (words >> word)
                held.insert(word);
        } else if (what == "kind") {
            long n = 0;
            words >> word >> n;
            report.shares[word] = n;
        } else if (what == "programs") {
            words >> report.programs;
        }
    }
    return report;
}

TEST(RandomProgramKinds, EachKindInOneProgramInTenOfAThousand)
{
    const Report report = kinds(1, 1000);
    ASSERT_EQ(report.programs, 1000);
    ASSERT_EQ(report.bySeed.size(), 1000u);
    for (const char* kind : {"recursion", "channel-many", "select-shown", "channel-test"}) {
        const auto found = report.shares.find(kind);
        ASSERT_NE(found, report.shares.end()) << kind;
        EXPECT_GE(found->second, 100) << kind;
    }
    // The rarer ones: Syn programs only, or one piece in a few.
    for (const char* kind : {"shared-append", "value-call-append", "rendezvous-print", "several-senders"}) {
        const auto found = report.shares.find(kind);
        ASSERT_NE(found, report.shares.end()) << kind;
        EXPECT_GE(found->second, 30) << kind;
    }
    // The corners no other draw reaches, each in a few programs of a hundred.
    for (const char* kind : {"iop-append", "file-putback", "select-waits", "record-string", "handed-local", "written-order",
                             "order-calls", "wait-guard", "file-failed-read", "channel-bulk", "channel-sizes",
                             "channel-count", "call-reach", "order-shapes", "channel-names"}) {
        const auto found = report.shares.find(kind);
        ASSERT_NE(found, report.shares.end()) << kind;
        EXPECT_GE(found->second, 50) << kind;
    }
    EXPECT_EQ(runCommand(std::string(QUVGEN_PATH) + " kinds 1 0 2>/dev/null").status, 2);
    EXPECT_EQ(runCommand(std::string(QUVGEN_PATH) + " kinds x 3 2>/dev/null").status, 2);
}

// The lines each kind prints, as the expected output of the program holds them.
TEST(RandomProgramKinds, ReportMatchesWhatTheProgramsPrint)
{
    const Report report = kinds(1, 40);
    const std::map<std::string, std::regex> shows = {
        {"recursion", std::regex("(^|\n)rec -?[0-9]+ [a-z]*( [0-9]+)?\n")},
        {"channel-test", std::regex("(^|\n)chan [0-9]+ [0-9]+ [a-z0-9]+ 1 0\n")},
        {"channel-many", std::regex("(^|\n)chan ([1-9][0-9]+|9) ")},
        {"select-shown", std::regex("(^|\n)sel [a-d]+ -?[0-9]+\n")},
        {"shared-append", std::regex("(^|\n)shared [a-z]{3}\n")},
        {"value-call-append", std::regex("(^|\n)vc ")},
        {"rendezvous-print", std::regex("(^|\n)ready 0\nsent [0-9]+\n")},
        {"iop-append", std::regex("(^|\n)iop [a-zA-Z]+ [a-zA-Z]+\n")},
        {"file-putback", std::regex("(^|\n)file [\\s\\S]*<0>[\\s\\S]*<1>\n")},
        {"select-waits", std::regex("(^|\n)waited b+ [0-9]+\n")},
        {"record-string", std::regex("(^|\n)recs 1 0\nrecs 0 1\n")},
        {"handed-local", std::regex("(^|\n)handed ([a-z]{3})\nhanded \\2[a-z]\n")},
        {"written-order", std::regex("(^|\n)ord ")},
        {"order-calls", std::regex("(^|\n)calls ")},
        {"wait-guard", std::regex("(^|\n)wait -?[0-9]+ [0-9]+ [0-9.]*\n")},
        {"file-failed-read", std::regex("(^|\n)fail \\[0\\]<1>-")},
        {"channel-bulk", std::regex("(^|\n)bulk [0-9]{3,} [0-9]+ [a-z0-9]+\n")},
        {"channel-sizes", std::regex("(^|\n)size [0-9.]+( [0-9.]+)*\n")},
        {"channel-count", std::regex("(^|\n)count 1+ 0 [0-9]+ 2\n")},
        {"call-reach", std::regex("(^|\n)reach ([a-z]{2})\\| \\2[A-Z]\nreach \\2[A-Z]\\| \\2[A-Z]{2}\n")},
        {"order-shapes", std::regex("(^|\n)shape ")},
        {"channel-names", std::regex("(^|\n)names ([0-9]+ )+\\| ([0-9]+ )+\n")},
    };
    std::map<std::string, int> met;
    for (const auto& seed : report.bySeed) {
        const std::string dir = std::string(QUV_TEST_OUTPUT) + "/kinds-" + std::to_string(seed.first);
        ASSERT_EQ(runCommand("rm -rf " + dir + " && mkdir -p " + dir + " && " + QUVGEN_PATH + " random " +
                             std::to_string(seed.first) + " --files " + dir)
                      .status,
                  0);
        const std::string expected = readFile(dir + "/r.expected");
        for (const auto& kind : shows) {
            const bool held = seed.second.count(kind.first) != 0;
            met[kind.first] += held;
            EXPECT_EQ(std::regex_search(expected, kind.second), held)
                << "seed " << seed.first << " " << kind.first << ":\n" << expected;
        }
        runCommand("rm -rf " + dir);
    }
    for (const auto& kind : shows)
        EXPECT_GT(met[kind.first], 0) << kind.first;
}

// The local handed out by %Iop/ belongs to a process of a source that takes
// no address anywhere, and another source keeps it: the one thing beside the
// hand-out that lets another process reach it.
TEST(RandomProgramKinds, HandedLocalsOwnerTakesNoAddress)
{
    const Report report = kinds(1, 200);
    int met = 0;
    for (const auto& seed : report.bySeed) {
        if (!seed.second.count("handed-local"))
            continue;
        ++met;
        const std::string dir = std::string(QUV_TEST_OUTPUT) + "/handed-" + std::to_string(seed.first);
        ASSERT_EQ(runCommand("rm -rf " + dir + " && mkdir -p " + dir + " && " + QUVGEN_PATH + " random " +
                             std::to_string(seed.first) + " --files " + dir)
                      .status,
                  0);
        int owners = 0, keepers = 0;
        for (int file = 1; file <= 8; ++file) {
            const std::string text = readFile(dir + "/r" + std::to_string(file) + ".e");
            if (text.find("Writeln(\"handed \"") == std::string::npos)
                continue;
            ++owners;
            EXPECT_EQ(text.find('&'), std::string::npos) << "seed " << seed.first << ":\n" << text;
            EXPECT_NE(text.find("%Iop/ "), std::string::npos) << "seed " << seed.first;
        }
        for (const char* file : {"/r.e", "/r1.e", "/r2.e", "/r3.e", "/r4.e", "/r5.e"})
            keepers += readFile(dir + file).find(" : Point(String)") != std::string::npos;
        // Two such pieces (one through a procedure now and then, one straight) have an owner each.
        EXPECT_GE(owners, 1) << "seed " << seed.first;
        EXPECT_LE(owners, 2) << "seed " << seed.first;
        EXPECT_GE(keepers, 1) << "seed " << seed.first;
        runCommand("rm -rf " + dir);
    }
    EXPECT_GT(met, 3);
}

}  // namespace
