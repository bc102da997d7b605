// The floor of the start-up figures: a process linked with the same Qt libraries that does nothing.
#include <QApplication>

int main()
{
    return QApplication::instance() == nullptr ? 0 : 1;
}
