#include <QApplication>
#include <gtest/gtest.h>
#include <vector>

int main(int argc, char** argv) {
    // Arguments the restarted program must receive unchanged, blanks and shell signs included.
    std::vector<char*> arguments(argv, argv + argc);
    char spaced[] = "two words; $HOME";
    char flag[] = "--keep";
    arguments.push_back(spaced);
    arguments.push_back(flag);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    QApplication app(count, arguments.data());
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
