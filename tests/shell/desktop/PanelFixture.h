#pragma once
// A panel-like window for the shell's tests: a QML window with a text field (the composer's
// stand-in) and a button, made hidden like the app's panel.

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

class PanelFixture {
public:
    PanelFixture()
    {
        m_component.setData(R"(
            import QtQuick
            import QtQuick.Controls.Basic
            Window {
                width: 340; height: 480; visible: false
                property alias field: field
                property alias button: button
                TextField { id: field; objectName: "field"; width: 300; focus: true }
                Button { id: button; y: 60; text: "x"; focusPolicy: Qt.StrongFocus }
            }
        )",
                            QUrl(QStringLiteral("qrc:/PanelFixture.qml")));
        m_object.reset(m_component.create());
    }
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_object.get()); }
    QQuickItem *field() const { return m_object->property("field").value<QQuickItem *>(); }
    QQuickItem *button() const { return m_object->property("button").value<QQuickItem *>(); }
    QString errors() const { return m_component.errorString(); }

private:
    QQmlEngine m_engine;
    QQmlComponent m_component { &m_engine };
    std::unique_ptr<QObject> m_object;
};
