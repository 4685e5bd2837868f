#pragma once
// The small boxes the library browser asks and tells in: a line of text, a yes/no question, a
// notice that waits for a key, a box while something runs. Each box opens over the screen and closes again, leaving it as
// it was.
#include <optional>
#include <string>
#include <string_view>

// A line of at most `length` characters after `prompt`; none when the user leaves with Esc.
std::optional<std::string> AskLine(std::string_view title, std::string_view prompt, int length);
// 'Y' or 'N' (Enter gives `default_answer`); Esc gives 'N'.
int AskQuestion(std::string_view title, std::string_view question, int default_answer);
// A line in a box titled `title` until a key is pressed.
void ShowNotice(std::string_view title, std::string_view text);
// A centred box that says something runs (its second line free for what is under way), until it
// is closed.
void OpenProgressBox(std::string_view title, std::string_view text);
