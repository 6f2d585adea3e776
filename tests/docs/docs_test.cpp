// The README and the pages under docs/ as a reader meets them: every link and
// picture leads somewhere, the README stays short enough to read at once, and
// no line of text runs on past what an editor or a diff shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "markdown_page.hpp"
#include "tool_run.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QUV_SOURCE_DIR;

// The README and every page of docs/, in a fixed order.
std::vector<fs::path> Pages()
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(kSource / "docs"))
        if (entry.path().extension() == ".md")
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    pages.insert(pages.begin(), kSource / "README.md");
    return pages;
}

std::string Relative(const fs::path& page) { return page.lexically_relative(kSource).string(); }

// A line with its inline code spans taken out: a link shown as code is no link.
std::string WithoutCode(const std::string& line)
{
    std::string text;
    bool inCode = false;
    for (char c : line) {
        if (c == '`')
            inCode = !inCode;
        else if (!inCode)
            text += c;
    }
    return text;
}

struct Link {
    int line;
    bool picture;
    std::string target;
};

std::vector<Link> Links(const MarkdownPage& page)
{
    std::vector<Link> links;
    for (const MarkdownLine& line : page.textLines) {
        const std::string text = WithoutCode(line.text);
        for (size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
            const size_t end = text.find(')', at);
            if (end == std::string::npos)
                continue;
            const size_t open = text.rfind('[', at);
            const bool picture = open != std::string::npos && open > 0 && text[open - 1] == '!';
            links.push_back({line.number, picture, text.substr(at + 2, end - at - 2)});
        }
    }
    return links;
}

bool External(const std::string& target)
{
    return target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
}

// The anchors the headings of a page get where it is shown: lower case, the
// punctuation dropped, blanks made hyphens, a repeated one numbered.
std::set<std::string> Anchors(const MarkdownPage& page)
{
    std::set<std::string> anchors;
    std::map<std::string, int> seen;
    for (const MarkdownLine& line : page.textLines) {
        if (line.text.empty() || line.text[0] != '#')
            continue;
        const std::string title = line.text.substr(line.text.find_first_not_of('#'));
        std::string anchor;
        for (unsigned char c : title) {
            if (c >= 0x80 || std::isalnum(c) || c == '-' || c == '_')
                anchor += static_cast<char>(std::tolower(c));
            else if (c == ' ')
                anchor += '-';
        }
        anchor = anchor.substr(anchor.find_first_not_of('-') == std::string::npos ? anchor.size()
                                                                                 : anchor.find_first_not_of('-'));
        const int count = seen[anchor]++;
        anchors.insert(count == 0 ? anchor : anchor + "-" + std::to_string(count));
    }
    return anchors;
}

// Characters, not bytes: a Chinese menu name is as wide as it reads.
size_t Characters(const std::string& text)
{
    return std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
}

TEST(Docs, EveryRelativeLinkLeadsToAFileAndAHeadingThatExist)
{
    for (const fs::path& page : Pages()) {
        SCOPED_TRACE(Relative(page));
        const MarkdownPage read = ReadMarkdown(readFile(page.string()));
        for (const Link& link : Links(read)) {
            if (External(link.target))
                continue;
            const size_t hash = link.target.find('#');
            const std::string file = link.target.substr(0, hash);
            const fs::path target = file.empty() ? page : page.parent_path() / file;
            ASSERT_TRUE(fs::is_regular_file(target)) << "line " << link.line << ": " << link.target;
            if (hash == std::string::npos)
                continue;
            const std::set<std::string> anchors = Anchors(ReadMarkdown(readFile(target.string())));
            EXPECT_EQ(anchors.count(link.target.substr(hash + 1)), 1u)
                << "line " << link.line << ": no heading for " << link.target;
        }
    }
}

TEST(Docs, NoLineOfTextIsLongerThan200Characters)
{
    // Tables and code keep their rows whole; text is wrapped.
    for (const fs::path& page : Pages()) {
        SCOPED_TRACE(Relative(page));
        for (const MarkdownLine& line : ReadMarkdown(readFile(page.string())).textLines) {
            if (line.text.rfind("|", 0) != 0) {
                EXPECT_LE(Characters(line.text), 200u) << "line " << line.number;
            }
        }
    }
}

TEST(Docs, TheReadmeIsShortAndNamesItsTwoCommandsEarly)
{
    const std::string readme = readFile((kSource / "README.md").string());
    EXPECT_LE(readme.size(), 16u * 1024);
    EXPECT_LE(std::count(readme.begin(), readme.end(), '\n'), 150);
    std::string start;
    size_t at = 0;
    for (int line = 0; line < 40 && at != std::string::npos; ++line)
        at = readme.find('\n', at + 1);
    start = readme.substr(0, at);
    for (const char* command : {"`scripts/run`", "`scripts/test`"})
        EXPECT_NE(start.find(command), std::string::npos) << command << " is not in the README's first 40 lines";
}

// A PNG's size stands in its header chunk, as two big-endian numbers.
bool PngSize(const std::string& bytes, unsigned& width, unsigned& height)
{
    const std::string signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, signature.size(), signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    const auto number = [&bytes](size_t at) {
        unsigned n = 0;
        for (size_t i = at; i < at + 4; ++i)
            n = n << 8 | static_cast<unsigned char>(bytes[i]);
        return n;
    };
    width = number(16);
    height = number(20);
    return true;
}

TEST(Docs, EveryPictureIsAPngLargeEnoughToRead)
{
    int pictures = 0;
    for (const fs::path& page : Pages()) {
        SCOPED_TRACE(Relative(page));
        for (const Link& link : Links(ReadMarkdown(readFile(page.string())))) {
            if (!link.picture || External(link.target))
                continue;
            ++pictures;
            unsigned width = 0, height = 0;
            ASSERT_TRUE(PngSize(readFile((page.parent_path() / link.target).string()), width, height))
                << "line " << link.line << ": " << link.target << " is no PNG";
            EXPECT_GE(width, 800u) << link.target;
            EXPECT_GE(height, 500u) << link.target;
        }
    }
    EXPECT_GE(pictures, 1) << "the README shows no picture of the IDE";
}

TEST(Docs, TheReadmeLinksEveryPage)
{
    std::set<fs::path> linked;
    for (const Link& link : Links(ReadMarkdown(readFile((kSource / "README.md").string()))))
        if (!External(link.target))
            linked.insert((kSource / link.target.substr(0, link.target.find('#'))).lexically_normal());
    for (const fs::path& page : Pages()) {
        if (page.parent_path() == kSource / "docs") {
            EXPECT_EQ(linked.count(page.lexically_normal()), 1u) << Relative(page) << " is not linked from the README";
        }
    }
}

// Whether the text names the script as `scripts/NAME`, `scripts/NAME ARGS...` or `scripts/NAME/`, and not only a
// longer name that starts with it (scripts/oracle-mutants for scripts/oracle).
bool NamesScript(const std::string& text, const std::string& name)
{
    const std::string quoted = "`scripts/" + name;
    for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
        const size_t after = at + quoted.size();
        if (after < text.size() && std::string("` /").find(text[after]) != std::string::npos)
            return true;
    }
    return false;
}

// A newcomer looks for a script in the README, a developer in the architecture page: both name every one.
TEST(Docs, TheReadmeAndTheArchitectureNameEveryScript)
{
    for (const char* page : {"README.md", "docs/architecture.md"}) {
        const std::string text = readFile((kSource / page).string());
        for (const auto& entry : fs::directory_iterator(kSource / "scripts")) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(NamesScript(text, name)) << page << " does not name `scripts/" << name << "`";
        }
    }
}

} // namespace
