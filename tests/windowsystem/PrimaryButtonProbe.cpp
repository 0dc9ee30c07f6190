// Prints the primary mouse button as the program asks for it, on the display it is started on.
#include <QGuiApplication>
#include <cstdio>

#include "platform/windowsystem/WindowSystem.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::printf("%d\n", static_cast<int>(qev::GetPrimaryMouseButton()));
    return 0;
}
