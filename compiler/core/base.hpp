// Text pieces from which the emitters build their output and the typesetting
// pass builds its indentation.
#pragma once
#include <string>

class base {
public:
    static std::string indent(int n);
    // Generated text carries no indentation: the depth is always zero.
    static std::string tab() { return indent(0); }
    static std::string lineFeed() { return "\n"; }
    // The pieces every emitter writes again and again, each made once.
    static const std::string& newline() {
        static const std::string text = lineFeed() + tab();
        return text;
    }
    static const std::string& semicolon() {
        static const std::string text = ";";
        return text;
    }
    static const std::string& openBrace() {
        static const std::string text = newline() + "{" + newline();
        return text;
    }
    static const std::string& closeBrace() {
        static const std::string text = newline() + "}" + newline();
        return text;
    }
    static const std::string& openBracket() {
        static const std::string text = newline() + "[" + newline();
        return text;
    }
    static const std::string& closeBracket() {
        static const std::string text = newline() + "]" + newline();
        return text;
    }
};
