#pragma once
// The one palette and font set of the panel's views, exposed to QML as the singleton NoteStyle.
// Colours follow the desktop's light or dark appearance: a preference handed in by the shell (the
// desktop portal's colour scheme, through setDesktopPreference) wins; without one, the
// application palette's window colour decides. Every property changes live through changed(), so
// views bound to them repaint without being rebuilt.
// highlightedText() turns a note into Qt Quick styled text; note text is user data, so every run
// is HTML-escaped and shows literally. A QML binding sees no property behind a call, so a binding
// that calls highlightedText() also reads NoteStyle.dark to follow a switch:
//     text: (NoteStyle.dark, NoteStyle.highlightedText(note, query))
// Main thread only (it is a GUI object); one process-wide instance, shared by every QML engine.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

class NoteStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont font READ font NOTIFY changed)
    Q_PROPERTY(QFont headerFont READ headerFont NOTIFY changed)
    Q_PROPERTY(QFont quoteFont READ quoteFont NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QColor metaColor READ metaColor NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor numberColor READ numberColor NOTIFY changed)
    Q_PROPERTY(QColor tagColor READ tagColor NOTIFY changed)
    Q_PROPERTY(QColor matchColor READ matchColor NOTIFY changed)
    Q_PROPERTY(QColor destructiveColor READ destructiveColor NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)

public:
    // The process-wide instance (created on first use, owned by the application object).
    static NoteStyle *instance();
    // For the QML engine: hands out the shared instance and keeps its ownership in C++.
    static NoteStyle *create(QQmlEngine *, QJSEngine *engine);

    QFont font() const { return m_font; }
    QFont headerFont() const { return m_headerFont; }
    QFont quoteFont() const { return m_quoteFont; }
    QColor color() const;
    QColor metaColor() const;
    QColor background() const;
    QColor numberColor() const;
    QColor tagColor() const;
    QColor matchColor() const;
    QColor destructiveColor() const;
    bool dark() const { return m_dark; }

    // The desktop's explicit choice: true dark, false light, none when it states no preference
    // (then the application palette decides).
    void setDesktopPreference(std::optional<bool> prefersDark);

    // The note as styled text: number, tag and match runs in their colours, plain runs uncoloured.
    Q_INVOKABLE QString highlightedText(const QString &text, const QString &query) const;

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit NoteStyle(QObject *parent = nullptr);
    void update();

    QFont m_font;
    QFont m_headerFont;
    QFont m_quoteFont;
    std::optional<bool> m_preference;
    bool m_dark = false;
};
