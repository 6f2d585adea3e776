// Process starts and parallel statements.
#include <gtest/gtest.h>

#include <functional>

#include "fragment_support.hpp"
#include "test_support.hpp"

namespace {

// Members are built in the order they are declared: scope first, then job as a reference into it,
// then symbols and I, which both use job. Reordering these fields would let them read a driver
// that does not exist yet.
class Processes : public ::testing::Test {
protected:
    DriverScope scope;
    JobState& job = scope.driver;
    TopFragment top;
    Program symbols{job};
    Type* I = job.types().integerType();

    // Each call adds another control node under the root with the nm type and variable access set
    // up. Actuals use such a node to name their peer, and starts use one to name themselves.
    VarNode* control(const std::string& name) {
        auto v = symbols.root()->add<VarNode>(job, name, DEF_CONTROL, 1, 1);
        v->setType(job.types().nmType());
        codegen::setVariableAccess(job, *v->getExpression(), "");
        return v;
    }
    // The start is owned by starts, so the pointer it returns stays valid for the whole test even
    // when the vector grows. An interval of 0 and a null process are the defaults, and with a null
    // process no channel element type is known.
    ProcessStart* start(const std::string& name, std::vector<std::unique_ptr<ActualParam>> actuals,
                        int interval = 0, ProNode* process = nullptr) {
        starts.push_back(codegen::createProsStart(job, control(name), std::move(actuals), interval, process));
        return starts.back().get();
    }
    // Both helpers use the channel name "c". The link is named after sender then receiver: an
    // output from p to q uses ch_p_q, and an input at p from q uses ch_q_p, as the block code
    // below shows.
    std::unique_ptr<ActualParam> out(const std::string& peer, const std::string& formal) {
        return codegen::createChanOutActual(job, "c", control(peer), formal);
    }
    std::unique_ptr<ActualParam> in(const std::string& peer, const std::string& formal) {
        return codegen::createChanInActual(job, "c", control(peer), formal);
    }
    // Returns only the records added after index from. Tests pass in the size taken just before
    // createParallel, so earlier messages are left out of the comparison.
    std::vector<std::string> detailsSince(size_t from) {
        std::vector<std::string> d;
        for (size_t i = from; i < job.records().size(); ++i)
            d.push_back(job.records()[i].getDetails());
        return d;
    }
    std::vector<std::unique_ptr<ProcessStart>> starts;
};

// The block keeps the actuals by formal name: the thread takes them by name, so
// the written order and number of actuals never move what it reads.
TEST_F(Processes, AStartFillsItsBlockByFormalName) {
    OperatorExpression five("5", "5", I);
    Type* arr = job.types().makeArray(I, 2);
    Expression a("a", arr, DEF_LOCAL);
    codegen::setVariableAccess(job, a, "");
    // The interval of 100 reappears as timer_interval in the block.
    ProcessStart* s = start("p",
                            actualList(codegen::createInActual(job, &five, "n"), out("q", "o"), in("q", "i"),
                                       codegen::createIoActual(job, &a, "r")),
                            100);
    EXPECT_EQ(s->getTypeset(), "p(%INP/ 5 | n;%CHN/ c (q,*) | o (nouse,*);%CHN/ c (*,q) | i (*, nouse);%IOP/ a | r)");
    // Each kind of actual has its own put call: an input value uses put_value with its element
    // type, a channel uses put_channel with its link, and an io actual uses put_ref with the array
    // type. The end flag is cleared before the thread is started.
    EXPECT_EQ(s->getCode(),
              "\nquv_runtime::ProcessBlock p_ip;\n"
              "p_ip.put_value< int  >(\"n\",5);\n"
              "p_ip.put_channel(\"o\",&ch_p_q);\n"
              "p_ip.put_channel(\"i\",&ch_q_p);\n"
              "p_ip.put_ref< int ([2]) >(\"r\",_a);\n"
              "p_ip.timer_interval = 100;\np_ip.end = false;\n\n");
    EXPECT_EQ(s->getInnerTypes(), "");
    // The thread receives the block's address. A failed _beginthread, shown by a return of
    // (std::uintptr_t)-1, leads to cannot_start with the control's name.
    EXPECT_EQ(s->getThreadStart(),
              "if (_beginthread(_p,0,(void*)&p_ip) == (std::uintptr_t)-1) quv_runtime::cannot_start(\"p\");\n");
    EXPECT_EQ(s->getEndFlag(), "p_ip.end");
    EXPECT_EQ(s->getControlName(), "p");
    EXPECT_EQ(s->getActuals().size(), 4u);
}

TEST_F(Processes, ParallelStatementStartsAllAndWaitsForAll) {
    ProcessStart* p = start("p", actualList(out("q", "o")));
    ProcessStart* q = start("q", actualList(in("p", "i")), 100);
    // The size is taken after both starts exist, so any records the starts themselves add are not
    // counted.
    size_t before = job.records().size();
    std::unique_ptr<Statement> par = codegen::createParallel(job, {p, q});
    EXPECT_TRUE(detailsSince(before).empty());
    EXPECT_EQ(par->getLabel(), "next");
    EXPECT_EQ(par->getTypeset(), " || \n[\n" + p->getTypeset() + ";\n" + q->getTypeset() + "\n]\n");
    // p's output and q's input share ch_p_q, so the link is declared only once. Every block comes
    // first, then every thread start, and then the waits in start order. No thread is waited on
    // until all of them are running.
    EXPECT_EQ(par->getCode(), "{\nquv_runtime::ChannelLink ch_p_q;\n" + p->getCode() + q->getCode() +
                                 p->getThreadStart() + q->getThreadStart() + "p_ip.wait_end();\nq_ip.wait_end();\n}\n");
}

TEST_F(Processes, ParallelStatementChecksItsChannels) {
    ProNode* intSender = symbols.process("sendsInt");
    symbols.param(intSender, "o", DEF_OUTPUT_CHANNEL, job.types().makeChannel(I, false));
    ProNode* floatReceiver = symbols.process("takesFloat");
    symbols.param(floatReceiver, "i", DEF_INPUT_CHANNEL, job.types().makeChannel(job.types().floatType(), true));
    ProNode* intReceiver = symbols.process("takesInt");
    symbols.param(intReceiver, "i", DEF_INPUT_CHANNEL, job.types().makeChannel(I, true));
    const std::string same = "ProsCall exists two same pros controls, you should defined them with different controls!";
    const std::string notStarted = "In Parallel statement, controlName hasn't being used!";
    const std::string itself = "In Parallel statement, a process can't communicate with itself!";
    const std::string noRecv = "In Parallel statement, channel send values with no matched recv channel!";
    const std::string noSend = "In Parallel statement, channel recv values with no matched send channel!";
    const std::string differ = "In Parallel statement, channel send values and recv values with different type!";
    const std::string outTwice =
        "Pros have defined an output channel with the process declared before,  if the two channels communicate "
        "different values, \t\tyou should define a union type for the two processes to communicate!!";
    // Each case lists the messages it expects in order, and declared lists the expected links in
    // order. In "three starts of one control", the starts of p at positions 0, 2 and 3 form the
    // pairs (0,2), (0,3) and (2,3), which gives three messages.
    const struct {
        const char* what;
        std::function<std::vector<ProcessStart*>()> starts;
        std::vector<std::string> messages;
        std::vector<std::string> declared;  // channel links
    } cases[] = {
        {"one start, no channel", [&] { return std::vector<ProcessStart*>{start("p", {})}; }, {}, {}},
        {"two starts of one control", [&] { return std::vector<ProcessStart*>{start("p", {}), start("p", {})}; },
         {same}, {}},
        {"three starts of one control: once a pair",
         [&] { return std::vector<ProcessStart*>{start("p", {}), start("q", {}), start("p", {}), start("p", {})}; },
         {same, same, same}, {}},
        // A peer names the first start of its control.
        {"a peer started twice",
         [&] {
             // q's peer p binds to the first q start, and that start takes no receiving end, so
             // p's send goes unmatched. The second q's receive has no sender bound to it, so it
             // goes unmatched too. Only ch_p_q is declared.
             return std::vector<ProcessStart*>{start("p", actualList(out("q", "o"))), start("q", {}),
                                               start("q", actualList(in("p", "i")))};
         },
         {same, noRecv, noSend}, {"ch_p_q"}},
        {"a peer that is not started", [&] { return std::vector<ProcessStart*>{start("p", actualList(out("z", "o")))}; },
         {notStarted}, {}},
        {"a process talking to itself", [&] { return std::vector<ProcessStart*>{start("p", actualList(out("p", "o")))}; },
         {itself, noRecv}, {"ch_p_p"}},
        {"a process listening to itself",
         [&] { return std::vector<ProcessStart*>{start("p", actualList(in("p", "i")))}; }, {itself, noSend}, {}},
        // A control's own type tells nothing of its channels: without the processes, no type check.
        {"a sending end without a partner",
         [&] { return std::vector<ProcessStart*>{start("p", actualList(out("q", "o"))), start("q", {})}; }, {noRecv},
         {"ch_p_q"}},
        {"a receiving end without a partner",
         [&] { return std::vector<ProcessStart*>{start("p", {}), start("q", actualList(in("p", "i")))}; }, {noSend}, {}},
        {"two outputs to one peer",
         [&] {
             // Outputs o and o2 both go from p to q and share the one link ch_p_q. This is
             // reported as outTwice, not as a send without a receiver.
             return std::vector<ProcessStart*>{start("p", actualList(out("q", "o"), out("q", "o2"))), start("q", actualList(in("p", "i")))};
         },
         {outTwice}, {"ch_p_q"}},
        {"known processes with different element types",
         [&] {
             // intSender's channel carries Integer and floatReceiver's carries Float, so the
             // element types differ.
             return std::vector<ProcessStart*>{start("p", actualList(out("q", "o")), 0, intSender),
                                               start("q", actualList(in("p", "i")), 0, floatReceiver)};
         },
         {differ}, {"ch_p_q"}},
        {"known processes with one element type",
         [&] {
             return std::vector<ProcessStart*>{start("p", actualList(out("q", "o")), 0, intSender),
                                               start("q", actualList(in("p", "i")), 0, intReceiver)};
         },
         {}, {"ch_p_q"}},
        {"one process known", [&] {
             // Only the sender's process is known, so there are no element types to compare and no
             // message is given.
             return std::vector<ProcessStart*>{start("p", actualList(out("q", "o")), 0, intSender), start("q", actualList(in("p", "i")))};
         },
         {}, {"ch_p_q"}},
    };
    // All cases share one fixture, so controls and starts pile up across cases. Each case still
    // counts only the records that its own createParallel adds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ProcessStart*> s = c.starts();
        size_t before = job.records().size();
        std::unique_ptr<Statement> par = codegen::createParallel(job, s);
        EXPECT_EQ(detailsSince(before), c.messages);
        std::string links;
        for (const std::string& d : c.declared)
            links += "quv_runtime::ChannelLink " + d + ";\n";
        // The code must open with the brace followed by exactly the expected links. The next check
        // then rules out any further ChannelLink after them.
        EXPECT_EQ(par->getCode().substr(0, 2 + links.size()), "{\n" + links);
        EXPECT_EQ(par->getCode().find("ChannelLink", 2 + links.size()), std::string::npos);
    }
}

// Controls a_b to c, a to b_c and a to b_c_2 form ch_a_b_c twice and
// ch_a_b_c_2 once: the second ch_a_b_c takes the first suffix no channel
// has or forms, and each start's block names the channel it was given.
TEST_F(Processes, ChannelsWhoseNamesCollideTakeSuffixes) {
    std::vector<ProcessStart*> s = {start("a_b", actualList(out("c", "o"))), start("c", actualList(in("a_b", "i"))),
                                    start("a", actualList(out("b_c", "o"), out("b_c_2", "o2"))),
                                    start("b_c", actualList(in("a", "i"))), start("b_c_2", actualList(in("a", "i")))};
    size_t before = job.records().size();
    const std::string code = codegen::createParallel(job, s)->getCode();
    EXPECT_TRUE(detailsSince(before).empty());
    // Links are declared in the order of the senders' outputs: a_b's o, then a's o, then a's o2.
    EXPECT_EQ(code.substr(0, code.find("\nquv_runtime::ProcessBlock")),
              "{\nquv_runtime::ChannelLink ch_a_b_c;\nquv_runtime::ChannelLink ch_a_b_c_3;\n"
              "quv_runtime::ChannelLink ch_a_b_c_2;\n");
    // Each pair's sender and receiver must both be wired to the same suffixed link.
    for (const char* wired : {"a_b_ip.put_channel(\"o\",&ch_a_b_c);", "c_ip.put_channel(\"i\",&ch_a_b_c);",
                              "a_ip.put_channel(\"o\",&ch_a_b_c_3);", "a_ip.put_channel(\"o2\",&ch_a_b_c_2);",
                              "b_c_ip.put_channel(\"i\",&ch_a_b_c_3);", "b_c_2_ip.put_channel(\"i\",&ch_a_b_c_2);"})
        EXPECT_NE(code.find(wired), std::string::npos) << wired;
}

// A long chain, each start sending to the next, one of which does not take
// its receiving end: every channel declared once, in the order of the
// senders, and the one missing end reported once.
TEST_F(Processes, ALongChainDeclaresEachChannelOnce) {
    // With 2000 starts, any linear search or repeated declaration would show up here. Start n1234
    // does not take the receiving end from n1233.
    const int n = 2000, deaf = 1234;
    std::vector<ProcessStart*> s;
    std::string links;
    for (int i = 0; i < n; ++i) {
        const std::string name = "n" + std::to_string(i);
        std::vector<std::unique_ptr<ActualParam>> actuals;
        // The first start has no predecessor, and the deaf start skips its input.
        if (i > 0 && i != deaf)
            actuals.push_back(in("n" + std::to_string(i - 1), "i"));
        if (i + 1 < n) {
            actuals.push_back(out("n" + std::to_string(i + 1), "o"));
            // A link ch_ni_ni+1 is expected for every sender except the last, in sender order.
            links += "quv_runtime::ChannelLink ch_" + name + "_n" + std::to_string(i + 1) + ";\n";
        }
        s.push_back(start(name, std::move(actuals)));
    }
    size_t before = job.records().size();
    std::unique_ptr<Statement> par = codegen::createParallel(job, s);
    // Only n1233's send to the deaf start goes unmatched.
    EXPECT_EQ(detailsSince(before),
              std::vector<std::string>{"In Parallel statement, channel send values with no matched recv channel!"});
    std::string expected = "{\n" + links;
    for (const ProcessStart* p : s)
        expected += p->getCode();
    for (const ProcessStart* p : s)
        expected += p->getThreadStart();
    for (const ProcessStart* p : s)
        expected += p->getControlName() + "_ip.wait_end();\n";
    EXPECT_EQ(par->getCode(), expected + "}\n");
    // A middle start puts its channels in the order its actuals were written: the input from n6
    // first, then the output to n8.
    EXPECT_NE(s[7]->getCode().find("n7_ip.put_channel(\"i\",&ch_n6_n7);\nn7_ip.put_channel(\"o\",&ch_n7_n8);"),
              std::string::npos);
}

}  // namespace
