// The application tests. This library stops at Qt GUI: whether the application object is a
// QApplication is asked through its meta-object by the class's name, which is what
// qobject_cast<QApplication*> compares, so no widget library is linked here.
#include "image/qt/qt_application.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace kivrano {

bool IsGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool IsWidgetApplication()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && application->inherits("QApplication");
}

}  // namespace kivrano
