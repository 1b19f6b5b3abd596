#pragma once

#include <QLineEdit>
#include <string>

// An edit box that holds a file path. A path the program puts in keeps its exact bytes, also
// when they are no valid UTF-8; a path the user types is encoded as the file system expects.
class PathEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    void setPath(const std::string& path);
    std::string path() const;

private:
    std::string bytes; // what setPath put in; stands while the text shows it unchanged
};
