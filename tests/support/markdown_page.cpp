#include "markdown_page.hpp"

#include <sstream>

MarkdownPage ReadMarkdown(const std::string& text)
{
    MarkdownPage page;
    std::istringstream lines(text);
    std::string line;
    bool inBlock = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A fence may carry the block's language ("```sh").
        if (line.rfind("```", 0) == 0) {
            if (!inBlock) {
                page.codeBlocks.emplace_back();
                page.codeBlockTags.push_back(line.substr(3));
                page.codeBlockLines.push_back(number);
            }
            inBlock = !inBlock;
        } else if (inBlock) {
            page.codeBlocks.back() += line + "\n";
        } else {
            page.textLines.push_back({number, line});
        }
    }
    return page;
}
