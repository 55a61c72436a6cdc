#pragma once

namespace tandrel::dialogue {

/// Echoes the character of a key read at a one-key question: printable
/// characters are written, the zero of an extended key and control codes
/// (ENTER, ESC, backspace ...) write nothing.
void echokey(int key);

}  // namespace tandrel::dialogue
