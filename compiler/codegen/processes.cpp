// Process starts and parallel statements.
//
// A started process gets a run-time parameter block (quv_runtime::ProcessBlock)
// that holds its actuals by formal name: the starter knows only a control
// variable, bound at run time to a process possibly declared in another file,
// so it cannot know the process's formal order or types; the thread function
// (see createProsBody) takes each formal's actual by name and converts it to
// the formal's type. The block's timer interval and end flag are fixed fields.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "compiler/core/base.hpp"
#include "compiler/core/diagnostics.hpp"
#include "compiler/core/symbols.hpp"
#include "compiler/core/types.hpp"
#include "compiler/codegen/codegen.hpp"
#include "compiler/codegen/emit_support.hpp"

namespace {
// Messages of QUVException::makeSemantic (ORDER: the semantic message table).
enum StartMessage {
    TWO_CHANNELS_SAME_PEER = 3,
    SAME_FORMAL = 4,
    IOP_ALIAS = 5,
    SAME_CONTROLS = 8,
    INPUT_TWICE = 9,
    OUTPUT_TWICE = 10,
    CONTROL_NOT_STARTED = 11,
    TALKS_TO_ITSELF = 12,
    NO_MATCHED_RECV = 13,
    NO_MATCHED_SEND = 14,
    DIFFERENT_TYPES = 15
};

using emit::report;

bool isChannel(int kind) {
    return kind == DEF_INPUT_CHANNEL || kind == DEF_OUTPUT_CHANNEL;
}

std::string controlTypeset(const VarNode* v) {
    return v && v->getExpression() ? v->getExpression()->getTypeset() : std::string();
}

std::string controlCode(const VarNode* v) {
    return v && v->getExpression() ? v->getExpression()->getCode() : std::string();
}

// The element type of the channel formal of process p that an actual is for; null when unknown.
Type* channelElement(const ProNode* p, const std::string& formal) {
    if (!p)
        return nullptr;
    for (int i = 0; i < p->getParamCount(); ++i) {
        if (p->getFormalParamName(i) != formal)
            continue;
        const Type* t = p->getParamType(i);
        while (auto named = dynamic_cast<const NamedType*>(t))
            t = named->target;
        auto channel = dynamic_cast<const ChannelType*>(t);
        return channel ? channel->elementType : nullptr;
    }
    return nullptr;
}

// The parameter block of a start, filled: link names the channel from one
// control to another.
std::string startCode(JobState& job, const ProcessStart& s, const std::function<std::string(std::string, std::string)>& link) {
    const std::string NL = base::newline();
    const std::string block = CodeNames::instanceParamName(s.controlName);
    std::string code = NL + "quv_runtime::ProcessBlock " + block + ";" + NL;
    for (const auto& a : s.actuals) {
        std::string formal = emit::quoted(a->formalName);
        switch (a->attribute) {
        case DEF_OUTPUT_CHANNEL:
            code += block + ".put_channel(" + formal + ",&" + link(s.controlName, a->peerControl) + ");" + NL;
            break;
        case DEF_INPUT_CHANNEL:
            code += block + ".put_channel(" + formal + ",&" + link(a->peerControl, s.controlName) + ");" + NL;
            break;
        case DEF_REF_PARAM:
            code += block + ".put_ref< " + emit::typeId(job, a->type) + " >(" + formal + "," + a->actualCode + ");" +
                    NL;
            break;
        default:
            // A copy, element by element for an array, made before the thread starts.
            code += block + ".put_value< " + emit::typeId(job, a->type) + " >(" + formal + "," + a->actualCode + ");" +
                    NL;
            break;
        }
    }
    return code + block + ".timer_interval = " + std::to_string(s.interval) + ";" + NL + block + ".end = false" +
           ";" + NL + NL;
}

// The first start of each control name in a parallel statement: a channel's
// peer is the first start its name names.
using StartIndex = std::unordered_map<std::string, int>;

int startOf(const StartIndex& first, const std::string& control) {
    auto found = first.find(control);
    return found == first.end() ? -1 : found->second;
}

// Reported once for every pair of starts of one control, as the pairs come:
// each start once for every earlier start of its control.
StartIndex reportSameControls(JobState& job, const std::vector<ProcessStart*>& starts) {
    StartIndex first;
    std::unordered_map<std::string, int> earlier;
    for (size_t i = 0; i < starts.size(); ++i) {
        first.emplace(starts[i]->controlName, static_cast<int>(i));
        for (int k = earlier[starts[i]->controlName]++; k > 0; --k)
            report(job, SAME_CONTROLS);
    }
    return first;
}

// What start i sends to start j and receives from it, with the element types
// where the started processes are known, and the channel's name where i sends.
struct ChannelCell {
    bool sends = false;
    bool receives = false;
    Type* sendType = nullptr;     // not owned
    Type* receiveType = nullptr;  // not owned
    std::string sendFormal;
    std::string receiveFormal;
    std::string link;
};

// The cells of the pairs of starts that have a channel end between them: a
// statement of many starts has few such pairs beside all the pairs there are.
class ChannelTable {
public:
    ChannelCell& at(int i, int j) { return cells[key(i, j)]; }
    // Null where no channel end lies between i and j (or either is no start).
    const ChannelCell* find(int i, int j) const {
        auto found = i < 0 || j < 0 ? cells.end() : cells.find(key(i, j));
        return found == cells.end() ? nullptr : &found->second;
    }
    // The pairs (i, j) where i sends to j or j receives from i: those start i
    // pairs up, in the order of i and then of j.
    std::vector<std::pair<int, int>> pairsByRow() const {
        std::vector<std::pair<int, int>> pairs;
        for (const auto& c : cells) {
            const int i = static_cast<int>(c.first >> 32);
            const int j = static_cast<int>(c.first & 0xffffffffu);
            if (c.second.sends)
                pairs.emplace_back(i, j);
            if (c.second.receives)
                pairs.emplace_back(j, i);
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        return pairs;
    }

private:
    static std::uint64_t key(int i, int j) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32 | static_cast<std::uint32_t>(j);
    }
    std::unordered_map<std::uint64_t, ChannelCell> cells;
};

// Enters a channel actual in the cell of its start and its peer.
void enterChannel(JobState& job, ChannelCell& cell, const ActualParam& a, Type* element) {
    if (a.getAttribute() == DEF_INPUT_CHANNEL) {
        if (cell.receives)
            report(job, INPUT_TWICE);
        cell.receives = true;
        cell.receiveType = element;
        cell.receiveFormal = a.getFormalName();
    } else {
        if (cell.sends)
            report(job, OUTPUT_TWICE);
        cell.sends = true;
        cell.sendType = element;
        cell.sendFormal = a.getFormalName();
    }
}

// The channel table: which start sends to or receives from which.
ChannelTable channelTable(JobState& job, const std::vector<ProcessStart*>& starts, const StartIndex& first) {
    ChannelTable table;
    for (size_t i = 0; i < starts.size(); ++i) {
        for (const auto& a : starts[i]->actuals) {
            if (!isChannel(a->getAttribute()))
                continue;
            const int j = startOf(first, a->getPeerControl());
            if (j < 0) {
                report(job, CONTROL_NOT_STARTED);
                continue;
            }
            enterChannel(job, table.at(static_cast<int>(i), j), *a,
                         channelElement(starts[i]->process, a->getFormalName()));
        }
    }
    return table;
}

// The channels' names: controls a_b to c and a to b_c both form ch_a_b_c,
// so a name formed before gets a suffix. (A start block's name never begins
// with "ch_": CodeNames escapes a control's name that does.) Whether a name
// differs from its form.
bool nameChannels(ChannelTable& table, const std::vector<std::pair<int, int>>& pairs,
                  const std::vector<ProcessStart*>& starts) {
    std::vector<std::pair<int, int>> sending;
    for (const auto& p : pairs) {
        const ChannelCell* cell = table.find(p.first, p.second);
        if (cell && cell->sends)
            sending.push_back(p);
    }
    auto formOf = [&](const std::pair<int, int>& p) {
        return CodeNames::channelName(starts[p.first]->controlName, starts[p.second]->controlName);
    };
    std::unordered_set<std::string> forms, given;
    for (const auto& p : sending)
        forms.insert(formOf(p));
    // A suffix once refused stays refused (the names given only grow), so a
    // form formed again goes on from the last suffix it took.
    std::unordered_map<std::string, int> lastSuffix;
    bool renamed = false;
    for (const auto& p : sending) {
        const std::string form = formOf(p);
        std::string name = form;
        if (given.count(name)) {
            int& k = lastSuffix.emplace(form, 1).first->second;
            do
                name = form + "_" + std::to_string(++k);
            while (given.count(name) || forms.count(name));
        }
        given.insert(name);
        renamed = renamed || name != form;
        table.at(p.first, p.second).link = std::move(name);
    }
    return renamed;
}

// Pairs every start's channel ends with its peers' and declares a channel
// where one start sends to another, start by start and peer by peer.
std::string declareChannels(JobState& job, const std::vector<ProcessStart*>& starts, const ChannelTable& table,
                            const std::vector<std::pair<int, int>>& pairs) {
    const std::string NL = base::newline();
    std::string declarations;
    auto next = pairs.begin();
    for (int i = 0; i < static_cast<int>(starts.size()); ++i) {
        const ChannelCell* own = table.find(i, i);
        if (own && (own->sends || own->receives))
            report(job, TALKS_TO_ITSELF);
        for (; next != pairs.end() && next->first == i; ++next) {
            const int j = next->second;
            const ChannelCell* out = table.find(i, j);
            const ChannelCell* back = table.find(j, i);
            const bool sends = out && out->sends;
            const bool received = back && back->receives;
            if (sends && !received)
                report(job, NO_MATCHED_RECV);
            if (received && !sends)
                report(job, NO_MATCHED_SEND);
            if (!sends)
                continue;
            declarations += "quv_runtime::ChannelLink " + out->link + ";" + NL;
            // Compared where both processes are known; a control's own type says
            // nothing of its channels. Where a process is declared in another file
            // (or later), the project's link check compares the two.
            if (!received)
                continue;
            if (out->sendType && back->receiveType) {
                if (!Type::equal(out->sendType, back->receiveType))
                    report(job, DIFFERENT_TYPES);
            } else if (!starts[i]->processName.empty() && !starts[j]->processName.empty()) {
                job.notePendingChannel(starts[i]->processName, out->sendFormal, starts[j]->processName,
                                       back->receiveFormal);
            }
        }
    }
    return declarations;
}
}  // namespace

bool codegen::checkActualPair(JobState& job, const ActualParam& actual, const ActualParam& other) {
    if (isChannel(actual.attribute) && isChannel(other.attribute) && actual.peerControl == other.peerControl &&
        actual.attribute == other.attribute) {
        report(job, TWO_CHANNELS_SAME_PEER);
        return false;
    }
    if (actual.formalName == other.formalName) {
        report(job, SAME_FORMAL);
        return false;
    }
    if (actual.attribute == DEF_REF_PARAM && other.attribute == DEF_VALUE_PARAM &&
        actual.actualCode == other.actualCode) {
        report(job, IOP_ALIAS);
        return false;
    }
    return true;
}

std::unique_ptr<ProcessStart> codegen::createProsStart(JobState& job, VarNode* control,
                                                       std::vector<std::unique_ptr<ActualParam>> actuals,
                                                       int interval, ProNode* process) {
    const std::string NL = base::newline();
    auto s = std::make_unique<ProcessStart>();
    s->controlName = controlTypeset(control);
    s->process = process;

    s->typeset = s->controlName + "(";
    for (size_t i = 0; i < actuals.size(); ++i)
        s->typeset += (i == 0 ? "" : ";") + actuals[i]->getTypeset();
    s->typeset += ")";
    s->actuals = std::move(actuals);

    s->interval = interval;
    s->code = startCode(job, *s, CodeNames::channelName);
    const std::string block = CodeNames::instanceParamName(s->controlName);
    // Where the system gives no thread, the program says which process could not start and ends.
    s->threadStart = "if (_beginthread(" + controlCode(control) + ",0,(void*)&" + block +
                     ") == (std::uintptr_t)-1) quv_runtime::cannot_start(" + emit::quoted(s->controlName) + ");" + NL;
    s->endFlag = block + ".end";
    return s;
}

std::unique_ptr<Statement> codegen::createParallel(JobState& job, const std::vector<ProcessStart*>& starts) {
    const std::string NL = base::newline();
    auto statement = std::make_unique<Statement>();
    std::string& typeset = statement->typeset;
    std::string& code = statement->code;
    std::string& innerTypes = statement->innerTypes;
    statement->label = "next";

    typeset = " || " + base::openBracket();
    for (size_t i = 0; i < starts.size(); ++i) {
        if (i != 0)
            typeset += ";" + NL;
        typeset += starts[i]->getTypeset();
        innerTypes += starts[i]->getInnerTypes();
    }
    typeset += base::closeBracket();

    const StartIndex first = reportSameControls(job, starts);
    ChannelTable table = channelTable(job, starts, first);
    const std::vector<std::pair<int, int>> pairs = table.pairsByRow();
    if (nameChannels(table, pairs, starts)) {
        auto link = [&](std::string from, std::string to) {
            const ChannelCell* cell = table.find(startOf(first, from), startOf(first, to));
            return cell && !cell->link.empty() ? cell->link : CodeNames::channelName(from, to);
        };
        for (ProcessStart* s : starts)
            s->code = startCode(job, *s, link);
    }

    // A block of its own, so that two parallel statements of one body do not
    // declare the same names; it ends only when every started process has ended.
    code = "{" + NL + declareChannels(job, starts, table, pairs);
    for (const ProcessStart* s : starts)
        code += s->getCode();
    for (const ProcessStart* s : starts)
        code += s->getThreadStart();
    for (const ProcessStart* s : starts)
        code += CodeNames::instanceParamName(s->controlName) + ".wait_end();" + NL;
    code += "}" + NL;
    return statement;
}
