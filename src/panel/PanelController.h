#pragma once
// Placeholder: the panel's notification bus.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class PanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
};
