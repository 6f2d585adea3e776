#include "compiler/parser/procedure_prefetch.hpp"

#include <algorithm>
#include <atomic>
#include <climits>
#include <new>
#include <sstream>
#include <system_error>

#include "compiler/parser/parse_thread.hpp"
#include "compiler/parser/parser.hpp"

std::size_t ProcedurePrefetch::minimumSource = 64 * 1024;

namespace {

// A run handed to one worker: so many declarations, or so much text.
constexpr std::size_t kRunDeclarations = 8;
constexpr std::size_t kRunBytes = 32 * 1024;
// Stack a taken declaration must leave to spare, beyond what its parse took:
// the parser calls it from other frames than the worker did.
constexpr std::size_t kStackMargin = 64 * 1024;

unsigned workerCount() {
    const unsigned cores = usableCpus();
    if (cores < 2)
        return 0;
    return std::min(6u, std::max(1u, cores - 2));
}

}  // namespace

struct ProcedurePrefetch::Item {
    enum State { Waiting, Parsing, Parsed, Failed, Passed };
    long first = 0;             // token index of its first token
    int kind = 0;
    std::size_t begin = 0;      // its text, after the token before it
    int line = 1;               // where `begin` stands
    int column = 1;
    std::size_t end = 0;        // just after its separator
    State state = Waiting;
    PrefetchedDeclaration result;
};

struct ProcedurePrefetch::Shared {
    Shared(const std::string& text_, const std::string& fileName_) : text(text_), fileName(fileName_) {}
    const std::string& text;
    const std::string fileName;
    std::mutex mutex;
    // Waking a thread costs the waker more than the lexing of many tokens,
    // and the scout is what the others wait for: each condition wakes only
    // those who wait for it. The workers wait for declarations to parse;
    // the parser, for the scout to pass a position or a worker to finish.
    std::condition_variable workAvailable;
    std::condition_variable changed;
    bool parserWaiting = false;
    std::vector<std::unique_ptr<Item>> items;  // in the order of the source
    std::size_t nextForWorkers = 0;            // the first item no worker has looked at
    long scoutedTokens = 0;                    // tokens the scout has read
    bool scoutDone = false;
    std::atomic<bool> stop{false};

    // The two kinds of thread: each ends by itself, whatever fails in it
    // (memory running out among it), leaving the parser to parse itself
    // what the thread did not.
    void scout();
    void work();
    void scoutSource();
    void workRuns();
    // Claims the next run of declarations for a worker; empty when there is none left.
    std::vector<Item*> claimRun(std::unique_lock<std::mutex>& lock);
    std::size_t parseRun(const std::vector<Item*>& run);
};

// ---- the scout ------------------------------------------------------------------------------

// Lexes the source as the parser's lexer does and notes the declarations of
// the %Proc and %Pros lists of the main block: inside the block's brackets
// (depth 1), after the keyword and its "[" (depth 2), each runs to the ";"
// or "]" at that depth; before its body's "[" (a parameter list has ";"
// too) only outside parentheses. In the body parentheses need not pair:
// a wait statement opens one it never closes.
void ProcedurePrefetch::Shared::scout() {
    try {
        scoutSource();
    } catch (...) {
        // Memory ran out: what was found is all there is, and the workers
        // end with what they have begun.
        stop = true;
    }
    // Whatever the scout could not publish is not found: the parser parses it.
    std::lock_guard<std::mutex> lock(mutex);
    scoutDone = true;
    workAvailable.notify_all();
    if (parserWaiting)
        changed.notify_all();
}

void ProcedurePrefetch::Shared::scoutSource() {
    CompileSession session;
    JobState job(session, fileName);
    job.echo = false;
    std::istringstream in(text);
    QUVSuperLexer lexer(in, job);
    lexer.setFilename(fileName);

    int depth = 0;
    int parentheses = 0;  // in the head of the declaration being read
    bool inBody = false;
    int listKind = 0;     // the list being read, 0 outside one
    int keywordKind = 0;  // the list whose keyword was the token before
    std::unique_ptr<Item> open;
    std::vector<std::unique_ptr<Item>> found;
    long index = 0;
    auto publish = [&](bool done) {
        std::lock_guard<std::mutex> lock(mutex);
        const bool newWork = !found.empty();
        for (std::unique_ptr<Item>& item : found)
            items.push_back(std::move(item));
        found.clear();
        scoutedTokens = index;
        scoutDone = done;
        // One worker claims what was found and wakes another if it left some.
        if (done)
            workAvailable.notify_all();
        else if (newWork)
            workAvailable.notify_one();
        if (parserWaiting)
            changed.notify_all();
    };
    auto startItem = [&](long first) {
        parentheses = 0;
        inBody = false;
        open.reset(new Item);
        open->first = first;
        open->kind = listKind;
        open->begin = lexer.offset();
        open->line = lexer.getLine();
        open->column = lexer.getColumn();
    };
    try {
        for (;; ++index) {
            if ((index & 1023) == 0) {
                if (stop.load(std::memory_order_relaxed))
                    break;
                publish(false);
            }
            const std::size_t from = lexer.offset();
            const int fromLine = lexer.getLine();
            const int fromColumn = lexer.getColumn();
            antlr::RefToken token = lexer.nextToken();
            const int type = token->getType();
            if (type == antlr::Token::EOF_TYPE)
                break;
            if (!inBody && type == QUVParser::LPAREN)
                ++parentheses;
            else if (!inBody && type == QUVParser::RPAREN)
                --parentheses;
            if (listKind != 0 && depth == 2 && (inBody || parentheses == 0) &&
                (type == QUVParser::SEMI || type == QUVParser::RBRACKET)) {
                if (open && index > open->first) {
                    open->result.kind = listKind;
                    open->result.tokens = index - open->first;
                    open->result.separatorType = type;
                    open->result.separatorLine = token->getLine();
                    open->result.separatorColumn = token->getColumn();
                    open->result.separatorFrom = from;
                    open->result.separatorFromLine = fromLine;
                    open->result.separatorFromColumn = fromColumn;
                    open->end = lexer.offset();
                    found.push_back(std::move(open));
                }
                open.reset();
                if (type == QUVParser::SEMI)
                    startItem(index + 1);
                else
                    listKind = 0;
            }
            if (type == QUVParser::LBRACKET)
                ++depth;
            else if (type == QUVParser::RBRACKET)
                --depth;
            if (depth > 2)
                inBody = true;
            if (keywordKind != 0 && type == QUVParser::LBRACKET && depth == 2) {
                listKind = keywordKind;
                startItem(index + 1);
            }
            keywordKind = 0;
            if (listKind == 0 && depth == 1 && type == QUVParser::PERCENT_PROC)
                keywordKind = QUVParser::PROC_DECL;
            else if (listKind == 0 && depth == 1 && type == QUVParser::PERCENT_PROS)
                keywordKind = QUVParser::PROS_DECL;
        }
    } catch (...) {
        // What the lexer cannot read the parser reports; nothing more is found.
    }
    publish(true);
}

// ---- the workers ----------------------------------------------------------------------------

std::vector<ProcedurePrefetch::Item*> ProcedurePrefetch::Shared::claimRun(std::unique_lock<std::mutex>& lock) {
    // Room for the whole run before any declaration is claimed: one claimed
    // and then not parsed would be waited for by the parser for ever.
    std::vector<Item*> run;
    run.reserve(kRunDeclarations);
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return run;
        while (nextForWorkers < items.size() && items[nextForWorkers]->state != Item::Waiting)
            ++nextForWorkers;
        if (nextForWorkers < items.size())
            break;
        if (scoutDone)
            return run;
        workAvailable.wait(lock);
    }
    std::size_t bytes = 0;
    while (nextForWorkers < items.size() && run.size() < kRunDeclarations && bytes < kRunBytes) {
        Item* item = items[nextForWorkers].get();
        // A run is one piece of text: the next declaration of the same list, not yet passed.
        if (item->state != Item::Waiting || (!run.empty() && run.back()->end != item->begin))
            break;
        item->state = Item::Parsing;
        bytes += item->end - item->begin;
        run.push_back(item);
        ++nextForWorkers;
    }
    if (nextForWorkers < items.size())
        workAvailable.notify_one();
    return run;
}

void ProcedurePrefetch::Shared::work() {
    try {
        workRuns();
    } catch (...) {
        // Memory ran out before a run was claimed: the worker ends.
    }
}

void ProcedurePrefetch::Shared::workRuns() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        std::vector<Item*> run = claimRun(lock);
        if (run.empty())
            return;
        lock.unlock();
        std::size_t parsed = 0;
        bool outOfMemory = false;
        try {
            parsed = parseRun(run);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        } catch (...) {
            // What could not be parsed to its end the parser parses itself.
        }
        lock.lock();
        for (std::size_t i = 0; i < run.size(); ++i)
            run[i]->state = i < parsed ? Item::Parsed : Item::Failed;
        if (parserWaiting)
            changed.notify_all();
        // Memory that ran out here would run out for the next run too: every
        // thread ends, and what memory there is stays the parser's.
        if (outOfMemory) {
            stop = true;
            workAvailable.notify_all();
            return;
        }
    }
}

// Parses the run with a lexer and parser of its own over the run's text, and
// gives how many of its declarations, from the first, stand for the parser's
// own parse. The results are the worker's alone until work publishes them
// under the lock; by then the run's parser, which held on to parts of them,
// is gone, so the trees' counts are only ever touched by one thread at a time.
std::size_t ProcedurePrefetch::Shared::parseRun(const std::vector<Item*>& run) {
    CompileSession session;
    JobState job(session, fileName);
    job.echo = false;
    const std::size_t begin = run.front()->begin;
    std::istringstream in(text.substr(begin, run.back()->end - begin));
    QUVSuperLexer lexer(in, job);
    lexer.setFilename(fileName);
    lexer.setLine(run.front()->line);
    lexer.setColumn(run.front()->column);
    antlr::ASTFactory factory;
    QUVParser parser(lexer);
    parser.job = &job;
    installNodeFactory(parser, factory);
    parser.setFilename(fileName);

    long runTokens = 0;
    for (const Item* item : run)
        runTokens += item->result.tokens + 1;
    std::size_t parsed = 0;
    while (parsed < run.size() && !stop.load(std::memory_order_relaxed) &&
           parser.parseAhead(run[parsed]->result, runTokens))
        ++parsed;
    return parsed;
}

// ---- the parser's side ----------------------------------------------------------------------

std::unique_ptr<ProcedurePrefetch> ProcedurePrefetch::start(const std::string& text, const std::string& fileName) {
    const unsigned workers = workerCount();
    if (text.size() < minimumSource || workers == 0)
        return nullptr;
    // Each thread of its own would otherwise reserve an arena of the
    // allocator, which an address-space limit holds only a few of.
    platform::shareAllocatorArenasUnderLimit();
    std::unique_ptr<ProcedurePrefetch> prefetch;
    try {
        prefetch.reset(new ProcedurePrefetch(std::make_unique<Shared>(text, fileName)));
        prefetch->threads.reserve(workers + 1);
        Shared* shared = prefetch->shared.get();
        prefetch->threads.emplace_back([shared] { shared->scout(); });
        for (unsigned i = 0; i < workers; ++i)
            prefetch->threads.emplace_back([shared] { shared->work(); });
    } catch (const std::system_error&) {
        // The system gives no more threads: go on with the workers there are,
        // or parse alone without them.
        if (prefetch->threads.size() < 2)
            return nullptr;
    } catch (const std::bad_alloc&) {
        // The parser parses alone: the memory is its own to use.
        return nullptr;
    }
    return prefetch;
}

ProcedurePrefetch::ProcedurePrefetch(std::unique_ptr<Shared> shared_) : shared(std::move(shared_)) {}

ProcedurePrefetch::~ProcedurePrefetch() {
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->stop = true;
        shared->workAvailable.notify_all();
        shared->changed.notify_all();
    }
    for (ParseThread& thread : threads)
        thread.join();
}

const PrefetchedDeclaration* ProcedurePrefetch::take(long position, int kind) {
    std::unique_lock<std::mutex> lock(shared->mutex);
    const auto waitFor = [&](auto done) {
        shared->parserWaiting = true;
        shared->changed.wait(lock, done);
        shared->parserWaiting = false;
    };
    waitFor([&] { return shared->scoutDone || shared->scoutedTokens > position; });
    auto& items = shared->items;
    auto at = std::lower_bound(items.begin(), items.end(), position,
                               [](const std::unique_ptr<Item>& item, long first) { return item->first < first; });
    if (at == items.end() || (*at)->first != position || (*at)->kind != kind)
        return nullptr;
    Item& item = **at;
    if (item.state == Item::Waiting) {
        // No worker has begun it: the parser is as quick.
        item.state = Item::Passed;
        return nullptr;
    }
    waitFor([&] { return item.state != Item::Parsing; });
    if (item.state != Item::Parsed)
        return nullptr;
    item.state = Item::Passed;
    return &item.result;
}

// ---- the two parsers ------------------------------------------------------------------------

void QUVParser::startPrefetch() {
    if (prefetchSource && job && !job->typesetting && !typesetting)
        prefetch = ProcedurePrefetch::start(*prefetchSource, getFilename());
}

namespace {
// The label state from the parser to a declaration's result, or back: both
// hold it under the same names.
template <class From, class To>
void copyLabelState(const From& from, To& to) {
    to.declaredLabels = from.declaredLabels;
    to.declaredLabelIndex = from.declaredLabelIndex;
    to.forwardLabels = from.forwardLabels;
    to.expectedLb = from.expectedLb;
    to.expectedLbLine = from.expectedLbLine;
    to.expectedLbColumn = from.expectedLbColumn;
    to.labelMode = from.labelMode;
    to.collectExitLabel = from.collectExitLabel;
    to.exitLabelNames = from.exitLabelNames;
}
}  // namespace

// The worker's parse of one declaration of its run, which begins at the
// parser's next token; `runTokens` tokens of the run are real, the one after
// them the end of the worker's text. False when the result cannot stand for
// the parser's own parse, and the rest of the run is left.
bool QUVParser::parseAhead(PrefetchedDeclaration& out, long runTokens) {
    const std::size_t recordsBefore = job->records().size();
    const long start = consumedCount;
    out.collectExitLabelBefore = collectExitLabel;
    out.exitLabelNamesBefore = exitLabelNames;
    aheadStartPosition = start;
    aheadStartCopies = copiedDeclarationNodes;
    aheadCopySlack = LLONG_MAX;
    const std::uintptr_t entry = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    deepestFrame = entry;

    RefQUV_AST holder = newHolder();
    proDeclaration(out.kind, holder);
    out.declaration = returnAST;
    returnAST = RefQUV_AST(antlr::nullAST);
    holderTails.erase(holder.get());
    out.header = RefQUV_AST(holder->getFirstChild());
    holder->setFirstChild(antlr::RefAST(antlr::nullAST));

    out.ruleName = ruleName;
    out.copies = copiedDeclarationNodes - aheadStartCopies;
    out.copySlack = aheadCopySlack;
    out.stackDepth = entry > deepestFrame ? entry - deepestFrame : 0;
    aheadStartPosition = -1;
    // Past the run's tokens its text ends where the parser's source goes on.
    const long read = static_cast<long>(tokenWindow.readCount());
    out.lookahead = std::max(read - start, out.tokens + 1);
    const bool clean = job->records().size() == recordsBefore && out.header && out.declaration;
    const bool whole = consumedCount - start == out.tokens && read <= runTokens;
    if (!clean || !whole || LA(1) != out.separatorType)
        return false;
    antlr::RefToken separator = LT(1);
    if (separator->getLine() != out.separatorLine || separator->getColumn() != out.separatorColumn)
        return false;
    copyLabelState(*this, out.labels);
    consume();
    return true;
}

// Moves the parser past the tokens of a declaration a worker parsed, up to
// its separator. The lexer keeps no state from one token to the next but
// where it stands (the offset, line and column), so from where the scout's
// lexer, which read the source from its start as this one does, stood before
// the separator, this one reads the same separator and the same tokens after
// it. The tokens passed over, and those the worker read beyond them, held no
// lexical error (the worker's parse filed no diagnostic), so no diagnostic is
// lost by not reading them again. Where the parser has read past the
// separator already, it consumes the tokens it holds instead.
bool QUVParser::passOverTaken(const PrefetchedDeclaration& taken) {
    const std::size_t upTo = static_cast<std::size_t>(consumedCount + taken.tokens);
    auto separatorStands = [&] {
        antlr::RefToken separator = LT(1);
        return separator->getType() == taken.separatorType && separator->getLine() == taken.separatorLine &&
               separator->getColumn() == taken.separatorColumn;
    };
    if (!prefetchLexer || tokenWindow.marked() || tokenWindow.readCount() > upTo) {
        // The parser's lexer reads what the worker's read, and the separator
        // must stand where it stood for the worker.
        LT(static_cast<unsigned int>(taken.lookahead));
        antlr::RefToken separator = LT(static_cast<unsigned int>(taken.tokens + 1));
        if (separator->getType() != taken.separatorType || separator->getLine() != taken.separatorLine ||
            separator->getColumn() != taken.separatorColumn)
            return false;
        for (long i = 0; i < taken.tokens; ++i)
            consume();
        return true;
    }
    const std::size_t from = prefetchLexer->offset();
    const int line = prefetchLexer->getLine();
    const int column = prefetchLexer->getColumn();
    TokenWindow::Saved saved = tokenWindow.save();
    tokenWindow.passOver(static_cast<std::size_t>(taken.tokens));
    prefetchLexer->resumeAt(taken.separatorFrom, taken.separatorFromLine, taken.separatorFromColumn);
    if (!separatorStands()) {
        // Cannot be, by the above; the parser then reads the declaration itself.
        prefetchLexer->resumeAt(from, line, column);
        tokenWindow.restore(saved);
        return false;
    }
    // As the parser's consume would have left them, token by token.
    ++consumedCount;
    if (inputState->guessing == 0) trialMemo.forgetBefore(consumedCount);
    consumedCount += taken.tokens - 1;
    return true;
}

bool QUVParser::takePrefetched(int kind, RefQUV_AST holder) {
    if (!prefetch || inputState->guessing != 0)
        return false;
    const PrefetchedDeclaration* taken = prefetch->take(consumedCount, kind);
    if (!taken)
        return false;
    if (collectExitLabel != taken->collectExitLabelBefore || exitLabelNames != taken->exitLabelNamesBefore)
        return false;
    const long long room = static_cast<long long>(declarationCopyAllowance) +
                           static_cast<long long>(declarationCopiesPerToken) * consumedCount -
                           static_cast<long long>(copiedDeclarationNodes);
    if (taken->copySlack != LLONG_MAX && room + taken->copySlack - static_cast<long long>(declarationCopyAllowance) < 0)
        return false;
    if (taken->stackDepth + kStackMargin >= stackGuard.room())
        return false;
    if (!passOverTaken(*taken))
        return false;
    if (holder)
        appendHeader(holder, taken->header);
    returnAST = taken->declaration;
    ruleName = taken->ruleName;
    copyLabelState(taken->labels, *this);
    copiedDeclarationNodes += taken->copies;
    ++prefetchedCount;
    return true;
}
