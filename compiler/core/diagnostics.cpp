/*
 * Collects the compiler's diagnostics and builds their texts. A QUVException record is filled by a
 * builder, which first sets a position and then calls finish. It is then filed into its
 * DiagnosticSink, which numbers it, echoes it if asked, and hands it on. The sink's list keeps
 * copies with no job pointer. A type may be walked more than once, each walk opened as a numbered
 * copy of a group; the sink then drops a record that another copy of the same group already filed,
 * so a repeated type reports each fault once. Kind and message names come from UTF-8 tables that
 * are converted to GBK once, on first use.
 */
#include "compiler/core/diagnostics.hpp"

#include <iostream>
#include <stdexcept>
#include <typeinfo>

#include <antlr/CharStreamIOException.hpp>
#include <antlr/MismatchedCharException.hpp>
#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/NoViableAltForCharException.hpp>
#include <antlr/SemanticException.hpp>
#include <antlr/TokenStreamIOException.hpp>
#include <antlr/TokenStreamRecognitionException.hpp>
#include <antlr/TokenStreamRetryException.hpp>

#include "compiler/core/gbk.hpp"

namespace {

// ORDER: indexed by QUVException::Kind.
const char* const kindNamesUtf8[] = {"文件错误", "词法错误", "语法错误", "语义错误", "连接错误", "运行错误"};

// ORDER: indexed by QUVException::Number, message numbers 0..40; 22..40 are
// the texts of makeSemantic.
const char* const numberNamesUtf8[] = {
    "字符流读写异常",
    "符号流读写异常",
    "符号流匹配异常",
    "符号流重试异常",
    "字符匹配异常",
    "无可选字符异常",
    "符号匹配异常",
    "无可选符号异常",
    "标号异常",
    "操作符类型不匹配异常",
    "类型不匹配异常",
    "标志符无定义异常",
    "标志符重定义异常",
    "标志符定义匹配异常",
    "标志符引用不确定异常",
    "其他语义异常",
    "进程未在工程中定义异常",
    "进程在工程中重定义异常",
    "工程中存在多个主程序或系统程序异常",
    "工程中无主程序或系统程序异常",
    "未知运行异常",
    "致命运行异常",
    "channel can't send/receive undefined struct/union data types value, you should define a typename for this "
    "type to use!",
    "the type you want to define has an infinite size, maybe you have defined a struct A with a field have the same "
    "type A, while not Pointer(A)!",
    "the type you want to define has referenced itself, but it is not a record or union type",
    "In ProsCall, two channels communicated with the same process with the same input/output style, since quv/e "
    "processes act as point-to-point way,\t\tif the two channels communicate with different values, you should "
    "define a union type for the two processes to communicate!",
    "In ProcCall/ProsCall, two actual param is connected with the same formal param ",
    "In ProCall, two iop param is pointed to the same variable, you can't modify a ioparam in a clock!",
    "Procedure Call's actual param num not equal to it's formal param num!",
    "Procedure Call have no required formal param!",
    "ProsCall exists two same pros controls, you should defined them with different controls!",
    "Pros have defined an input channel with the process declared before,  if the two channels communicate different "
    "values, \t\tyou should define a union type for the two processes to communicate!",
    "Pros have defined an output channel with the process declared before,  if the two channels communicate "
    "different values, \t\tyou should define a union type for the two processes to communicate!!",
    "In Parallel statement, controlName hasn't being used!",
    "In Parallel statement, a process can't communicate with itself!",
    "In Parallel statement, channel send values with no matched recv channel!",
    "In Parallel statement, channel recv values with no matched send channel!",
    "In Parallel statement, channel send values and recv values with different type!",
    "field with the same name has been declared in current record/union!",
    "param with the same name has been declared in current procedure/process!",
    "actual param and formal param 's attrib is mismatched in current ProcCall!",
};

// The counts follow the tables themselves, so adding a text to a table needs no count changed
// here.
const int kindCount = sizeof kindNamesUtf8 / sizeof kindNamesUtf8[0];
const int numberCount = sizeof numberNamesUtf8 / sizeof numberNamesUtf8[0];

// Converts each UTF-8 entry to GBK in table order, so entry i of the result is still message i; it
// runs once per table, from a function-local static.
std::vector<std::string> toGbk(const char* const* utf8, int count) {
    std::vector<std::string> t;
    for (int i = 0; i < count; ++i)
        t.push_back(gbk::fromUtf8(utf8[i]));
    return t;
}

// The name look-ups tolerate an out-of-range index with an empty name rather than reading past a table.
std::string entryAt(const std::vector<std::string>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[index] : std::string();
}

}  // namespace

// Files a record. With no type copy open, it is appended at once; inside copies, it is suppressed
// when a different copy of an open group already filed the same record.
void DiagnosticSink::file(QUVException& record) {
    if (openCopies.empty()) {
        append(record);
        return;
    }
    // The key holds every field the reader sees, split by '\0' so that neighbouring strings cannot
    // run together: rule "ab" with file "c" gives a different key from rule "a" with file "bc".
    const std::string key = std::to_string(record.kind) + '\0' + std::to_string(record.number) + '\0' +
                            std::to_string(record.line) + '\0' + std::to_string(record.column) + '\0' +
                            record.rule + '\0' + record.file + '\0' + record.details;
    // A dropped record loses its job pointer just as an appended one does in append, so the
    // builder finds the same state either way.
    if (madeByEarlierCopy(key)) {
        record.job = nullptr;
        return;
    }
    append(record);
    // Each open copy notes the key under its group with its own serial. emplace keeps the first
    // serial stored for a key, so the copy that filed it first stays its maker and only later
    // copies are suppressed.
    for (const auto& copy : openCopies)
        copyRecords[copy.first].emplace(key, copy.second);
}

void DiagnosticSink::append(QUVException& record) {
    // The stored copy carries no job pointer, and serial becomes its index in the list: 0 for the
    // first record, 1 for the next.
    record.job = nullptr;
    record.serial = static_cast<int>(list.size());
    list.push_back(record);
    if (echo)
        std::cerr << record.format() << std::endl;
    deliver(record);
}

// Trace: group 7, opened as copy 1, files key K, stored as 7→K→1. Later group 7 is opened as copy
// 2 and meets K; since 1 ≠ 2, the record is dropped. The same copy filing K twice sees its own
// serial, so both records are appended.
bool DiagnosticSink::madeByEarlierCopy(const std::string& key) const {
    for (const auto& copy : openCopies) {
        const auto group = copyRecords.find(copy.first);
        if (group == copyRecords.end())
            continue;
        const auto made = group->second.find(key);
        if (made != group->second.end() && made->second != copy.second)
            return true;
    }
    return false;
}

// Copies nest as a stack. The serial counts every copy ever opened and forgetTypeCopies does not
// reset it, so a reopened group never reuses the serial of an earlier walk.
void DiagnosticSink::openTypeCopy(long long group) {
    openCopies.emplace_back(group, ++copiesOpened);
}

// Closes the innermost copy, and a close on an empty stack does nothing. The keys noted for the
// group stay, so the next copy of that group still meets them.
void DiagnosticSink::closeTypeCopy() {
    if (!openCopies.empty())
        openCopies.pop_back();
}

// Drops the open copies and every noted key, so a record seen before is filed again after this.
void DiagnosticSink::forgetTypeCopies() {
    openCopies.clear();
    copyRecords.clear();
}

// An internal failure is filed whatever was filed before it.
void DiagnosticSink::fileFailure(QUVException& failure) {
    // Takes the walker's line, column, rule and file at the moment of the failure, then goes
    // straight to append without the copy check.
    failure.line = getWalkLine();
    failure.column = getWalkColumn();
    failure.rule = getWalkRule();
    failure.file = getFileName();
    append(failure);
}

// Opens a copy of group for this object's lifetime. Group 0 opens none and leaves sink unset, so
// the destructor closes only a copy this object opened. Because closeTypeCopy pops the newest
// copy, these objects must end in reverse order of creation.
TypeCopyWalk::TypeCopyWalk(DiagnosticSink& sink_, long long group) {
    if (group == 0)
        return;
    sink = &sink_;
    sink->openTypeCopy(group);
}

TypeCopyWalk::~TypeCopyWalk() {
    if (sink)
        sink->closeTypeCopy();
}

QUVException::QUVException() = default;

// A blank record bound to the sink and not filed; serial starts as the sink's current record
// count.
QUVException::QUVException(DiagnosticSink& job_) : serial(static_cast<int>(job_.records().size())), job(&job_) {}

// Files itself as soon as it is built, so constructing one is reporting it.
QUVException::QUVException(DiagnosticSink& job_, int kind_, int number_, int line_, int column_,
                           const std::string& rule_, const std::string& file_, const std::string& details_)
    : kind(kind_), number(number_), line(line_), column(column_), rule(rule_), file(file_), details(details_) {
    job_.file(*this);
}

// The GBK table is built on first use, and an out-of-range kind gives an empty name.
std::string QUVException::kindName(int k) {
    static const std::vector<std::string> names = toGbk(kindNamesUtf8, kindCount);
    return entryAt(names, k);
}

std::string QUVException::numberName(int n) {
    static const std::vector<std::string> names = toGbk(numberNamesUtf8, numberCount);
    return entryAt(names, n);
}

// Matches the exception's exact dynamic type, so the order of the entries does not matter. A
// subclass of a listed class that is not listed itself, and any other class, maps to FatalError.
QUVException::Class QUVException::classOf(const antlr::ANTLRException& ex) {
    struct Entry {
        const std::type_info& type;
        Class diagnostic;
    };
    static const Entry entries[] = {
        {typeid(antlr::CharStreamIOException), CharStreamIOError},
        {typeid(antlr::TokenStreamIOException), TokenStreamIOError},
        {typeid(antlr::TokenStreamRecognitionException), TokenStreamRecognitionError},
        {typeid(antlr::TokenStreamRetryException), TokenStreamRetryError},
        {typeid(antlr::MismatchedCharException), MismatchedCharError},
        {typeid(antlr::NoViableAltForCharException), NoViableAltForCharError},
        {typeid(antlr::MismatchedTokenException), MismatchedTokenError},
        {typeid(antlr::NoViableAltException), NoViableAltError},
        {typeid(antlr::SemanticException), OtherSemanticError},
    };
    const std::type_info& type = typeid(ex);
    for (const Entry& entry : entries)
        if (entry.type == type)
            return entry.diagnostic;
    return FatalError;
}

std::string QUVException::getKindName() const {
    return kindName(kind);
}

std::string QUVException::getNumberName() const {
    return numberName(number);
}

// Joins the fields on one line as file, line, column, kind name, number name and rule, then puts
// the details on a new line. The labels are in GBK, like the names from the tables.
std::string QUVException::format() const {
    static const std::string fileLabel = gbk::fromUtf8("文件: ");
    static const std::string lineLabel = gbk::fromUtf8(", 行: ");
    static const std::string columnLabel = gbk::fromUtf8(", 列: ");
    static const std::string kindLabel = gbk::fromUtf8(", 类型: ");
    static const std::string numberLabel = gbk::fromUtf8(", 编号: ");
    static const std::string ruleLabel = gbk::fromUtf8(", 规则: ");
    static const std::string detailsLabel = gbk::fromUtf8(". \n具体信息: ");
    return fileLabel + file + lineLabel + std::to_string(line) + columnLabel + std::to_string(column) + kindLabel +
           getKindName() + numberLabel + getNumberName() + ruleLabel + rule + detailsLabel + details;
}


// ---- partial fillers -------------------------------------------------------

void QUVException::startAtWalker() {
    // startBlank runs first because it overwrites every field; the position taken afterwards is
    // where the tree walker stands now.
    startBlank();
    line = job->getWalkLine();
    column = job->getWalkColumn();
    rule = job->getWalkRule();
    file = job->getFileName();
}

// Replaces every field with a fresh record of the same job, so one object can build a new
// diagnostic after making an earlier one.
void QUVException::startBlank() {
    // A record with no job to file into would be lost without a word.
    if (!job)
        throw std::logic_error("a diagnostic record was built outside a compile job");
    *this = QUVException(*job);
}

void QUVException::startAt(int line_, int column_, const std::string& rule_, const std::string& file_) {
    startBlank();
    line = line_;
    column = column_;
    rule = rule_;
    file = file_;
}

// file clears job both when it appends and when it drops a copy's duplicate. job is put back so
// the same object can build and file another record.
QUVException& QUVException::finish(Class c, const std::string& details_) {
    kind = c.kind;
    number = c.number;
    details = details_;
    DiagnosticSink* target = job;
    target->file(*this);
    job = target;
    return *this;
}

// ---- semantic builders ----------------------------------------------------

QUVException& QUVException::makeMismatch(const std::string& text) {
    startAtWalker();
    return finish(TypeMismatchError, text);
}

QUVException& QUVException::makeUnsupported(const std::string& text) {
    startAtWalker();
    return finish(OtherSemanticError, text);
}

// k counts from the first makeSemantic text. With those texts at 22..40, k = 0 gives entry 22, the
// channel struct text, and k = 15 gives 37, the differing-types text. A k outside 0..18 leaves
// details empty.
QUVException& QUVException::makeSemantic(int k) {
    startAtWalker();
    return finish(OtherSemanticError, numberName(FirstSemanticText + k));
}

// The line and column come from the arguments and replace the walker's; the rule and file stay the
// walker's.
QUVException& QUVException::makeUndeclared(const std::string& name, int line_, int column_) {
    startAtWalker();
    line = line_;
    column = column_;
    return finish(UndeclaredError, "Symbol " + name + " hasn't been declared before!");
}

// ---- label builders ---------------------------------------------------------

QUVException& QUVException::makeMismatchedLabel(int line_, int column_, const std::string& rule_,
                                                const std::string& file_, const std::string& found,
                                                const std::string& expected) {
    // The label builders take position, rule and file from the caller rather than from the walker.
    startAt(line_, column_, rule_, file_);
    return finish(LabelError, "Mismatched Label " + found + " while expecting " + expected + "\n");
}

QUVException& QUVException::makeLabelRedeclared(int line_, int column_, const std::string& rule_,
                                                const std::string& file_, const std::string& label, int earlierLine,
                                                int earlierColumn) {
    startAt(line_, column_, rule_, file_);
    return finish(LabelError, "Label " + label + " redeclared!\n\tsee line " + std::to_string(earlierLine) + ", col " +
                         std::to_string(earlierColumn));
}

QUVException& QUVException::makeGotoUndeclared(int line_, int column_, const std::string& rule_,
                                               const std::string& file_, const std::string& label, int labelLine,
                                               int labelColumn) {
    startAt(line_, column_, rule_, file_);
    return finish(LabelError, "Goto label " + label + " hasn't been declared in current case statement!\n\t see Line " +
                         std::to_string(labelLine) + ", col " + std::to_string(labelColumn));
}

QUVException& QUVException::makeForwardLabel(int line_, int column_, const std::string& rule_,
                                             const std::string& file_, const std::string& label) {
    startAt(line_, column_, rule_, file_);
    return finish(LabelError, "forward label " + label + " hasn't been declared before!");
}

QUVException& QUVException::makeCaseCountMismatch(int line_, int column_, const std::string& rule_,
                                                  const std::string& file_, int gotoCount, int exitCount) {
    startAt(line_, column_, rule_, file_);
    return finish(LabelError, "In case statement, goto conditions num is " + std::to_string(gotoCount) +
                         ", while exit conditions num is " + std::to_string(exitCount));
}

QUVException& QUVException::makeMismatchedLB(int line_, int column_, const std::string& rule_,
                                             const std::string& file_, const std::string& found,
                                             const std::string& expected, int lbLine, int lbColumn) {
    startAt(line_, column_, rule_, file_);
    return finish(LabelError, "Mismatched LB " + found + " while expecting " + expected + "\n\tsee line " +
                         std::to_string(lbLine) + ", col " + std::to_string(lbColumn));
}

// ---- run-time builders ------------------------------------------------------

QUVException& QUVException::makeInFunction(const std::string& text, const std::string& method) {
    startAtWalker();
    return finish(InternalError, text + " in function " + method);
}

QUVException& QUVException::makeFatal(const std::string& text) {
    // Line and column keep the values of the blank record; only the file is set.
    startBlank();
    file = job->getFileName();
    return finish(FatalError, text);
}

// Filled with the internal kind and number but bound to no sink, and not filed here.
QUVRunTimeException::QUVRunTimeException(const std::string& text, const std::string& method) {
    kind = InternalError.kind;
    number = InternalError.number;
    details = text + " in function " + method;
}

void throwInternalFailure(const std::string& text, const std::string& method) {
    throw QUVRunTimeException(text, method);
}

// ---- link builders ----------------------------------------------------------

QUVException& QUVException::makeProcessUndeclared(const std::string& process, int line_, int column_,
                                                  const std::string& file_) {
    // Link checks work across files, so no rule is given, only the file and the position.
    startAt(line_, column_, std::string(), file_);
    return finish(ProcessUndeclaredError, "Process " + process + " hasn't being declared in the whole project!");
}

QUVException& QUVException::makeProcessRedeclared(const std::string& process, int line_, int column_,
                                                  const std::string& file_, int oldLine, int oldColumn,
                                                  const std::string& oldFile) {
    startAt(line_, column_, std::string(), file_);
    return finish(ProcessRedeclaredError, "Process " + process +
                                              " has been declared in the project before!\n\tsee Line: " +
                                              std::to_string(oldLine) + ", Col: " + std::to_string(oldColumn) +
                                              ", File: " + oldFile);
}

QUVException& QUVException::makeSharedRedeclared(const std::string& variable, int line_, int column_,
                                                 const std::string& file_, int oldLine, int oldColumn,
                                                 const std::string& oldFile) {
    startAt(line_, column_, std::string(), file_);
    // The text names both files: file_ for this declaration and oldFile for the earlier one.
    return finish(SharedRedeclaredError, "Shared variable " + variable + " of " + file_ +
                                             " has been declared in the %Var part of " + oldFile +
                                             " before: the files of a project cannot both declare it!\n\tsee Line: " +
                                             std::to_string(oldLine) + ", Col: " + std::to_string(oldColumn) +
                                             ", File: " + oldFile);
}

namespace {
std::string endText(const QUVException::ChannelEnd& end) {
    // Gives one tab-indented line per end, e.g. "process p sends int through c, see Line: 3, Col:
    // 5, File: a".
    return "\n\tprocess " + end.process + (end.input ? " receives " : " sends ") + end.type + " through " +
           end.formal + ", see Line: " + std::to_string(end.line) + ", Col: " + std::to_string(end.column) +
           ", File: " + end.file;
}
}  // namespace

// The text of the parallel statement's check in one file, with the two processes named.
QUVException& QUVException::makeChannelTypesDiffer(int line_, int column_, const std::string& file_,
                                                   const ChannelEnd& one, const ChannelEnd& other) {
    const int differentTypes = 15;  // the makeSemantic text of the check
    startAt(line_, column_, std::string(), file_);
    // The details are the differing-types text followed by the two ends, one line each, so the
    // reader sees both processes' types and places.
    return finish(ChannelTypesDifferError,
                  numberName(FirstSemanticText + differentTypes) + endText(one) + endText(other));
}

QUVException& QUVException::makeMainTwice(const std::string& program, const std::string& earlierProgram) {
    // A project-wide check, so the record has no position, rule or file, only the two program
    // names in its text.
    startBlank();
    return finish(MainTwiceError, "While declaring program " + program +
                          " to be a Main Or MMain program, we have found such a Program " + earlierProgram +
                          " in the project before!");
}

QUVException& QUVException::makeNoMain() {
    startBlank();
    return finish(NoMainError, "In the project, there doesn't exist a Main or MMain program!");
}
