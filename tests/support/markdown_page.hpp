// A Markdown page as the checks of the documentation read it: its fenced code
// blocks, apart from the lines a reader reads as text.
#pragma once
#include <string>
#include <vector>

struct MarkdownLine {
    int number;  // from 1
    std::string text;
};

struct MarkdownPage {
    // Each block's lines between its fences, every line ending in '\n'.
    std::vector<std::string> codeBlocks;
    // What each block's opening fence names after its backticks ("sh", "input"), empty where nothing.
    std::vector<std::string> codeBlockTags;
    // The line of each block's opening fence (from 1), to place it among the text lines.
    std::vector<int> codeBlockLines;
    // The lines outside the code blocks (tables and headings among them).
    std::vector<MarkdownLine> textLines;
};

MarkdownPage ReadMarkdown(const std::string& text);
