/*
 * Gives back the bytes from setPath only while the shown text still decodes from them unchanged.
 */
#include "gui/platform/PathEdit.h"

#include <QFile>

void PathEdit::setPath(const std::string& path) {
    bytes = path;
    setText(QFile::decodeName(QByteArray::fromStdString(path)));
}

std::string PathEdit::path() const {
    if (text() == QFile::decodeName(QByteArray::fromStdString(bytes))) {
        return bytes;
    }
    return QFile::encodeName(text()).toStdString();
}
