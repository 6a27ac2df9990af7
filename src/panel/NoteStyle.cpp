#include "panel/NoteStyle.h"

#include "notes/NoteHighlighting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QPointer>

namespace {

QColor srgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

QFont pixelFont(int pixels, bool bold)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Without a stated preference: a window colour darker than mid-grey means a dark palette
// (QStyleHints::colorScheme only arrives with Qt 6.5).
bool paletteIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace

NoteStyle::NoteStyle(QObject *parent)
    : QObject(parent)
    , m_font(pixelFont(13, false))
    , m_headerFont(pixelFont(13, true))
    , m_quoteFont(pixelFont(11, false))
    , m_dark(paletteIsDark())
{
    if (qApp)
        qApp->installEventFilter(this);
}

NoteStyle *NoteStyle::instance()
{
    static QPointer<NoteStyle> shared;
    if (!shared)
        shared = new NoteStyle(QCoreApplication::instance());
    return shared;
}

NoteStyle *NoteStyle::create(QQmlEngine *, QJSEngine *engine)
{
    NoteStyle *style = instance();
    // The engine must not delete the shared instance when it goes away.
    engine->setObjectOwnership(style, QJSEngine::CppOwnership);
    return style;
}

// Opaque stand-ins for the label and secondary-label colours, pre-blended over the background so
// that icons and styled text tint the same.
QColor NoteStyle::color() const
{
    return m_dark ? QColor(0xdc, 0xdc, 0xdd) : srgb(0.13, 0.13, 0.13);
}

QColor NoteStyle::metaColor() const
{
    return m_dark ? QColor(0x98, 0x98, 0x99) : QColor(0x80, 0x80, 0x80);
}

QColor NoteStyle::background() const
{
    return m_dark ? srgb(0.10, 0.10, 0.11) : QColor(Qt::white);
}

QColor NoteStyle::numberColor() const
{
    return m_dark ? srgb(0.46, 0.65, 0.52) : srgb(0.25, 0.55, 0.40);
}

QColor NoteStyle::tagColor() const
{
    return m_dark ? srgb(0.52, 0.63, 0.75) : srgb(0.26, 0.47, 0.67);
}

QColor NoteStyle::matchColor() const
{
    return m_dark ? srgb(0.86, 0.68, 0.38) : srgb(0.72, 0.50, 0.16);
}

QColor NoteStyle::destructiveColor() const
{
    return m_dark ? srgb(0.84, 0.52, 0.50) : srgb(0.70, 0.32, 0.30);
}

void NoteStyle::setDesktopPreference(std::optional<bool> prefersDark)
{
    m_preference = prefersDark;
    update();
}

void NoteStyle::update()
{
    const bool dark = m_preference.value_or(paletteIsDark());
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit changed();
}

bool NoteStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_preference)
        update();
    return QObject::eventFilter(watched, event);
}

QString NoteStyle::highlightedText(const QString &text, const QString &query) const
{
    using NoteHighlighting::SegmentKind;
    QString out;
    out.reserve(text.size() * 2);
    for (const NoteHighlighting::Segment &segment : NoteHighlighting::segments(text, query)) {
        // Styled text collapses runs of blanks and reads "<br>" for a line break, so blanks
        // beyond the first and line breaks are written as entities to keep the note's layout.
        QString run = segment.text.toHtmlEscaped();
        run.replace(QLatin1String("  "), QLatin1String(" &nbsp;"));
        run.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        QColor colour;
        switch (segment.kind) {
        case SegmentKind::Plain:
            out += run;
            continue;
        case SegmentKind::Number:
            colour = numberColor();
            break;
        case SegmentKind::Tag:
            colour = tagColor();
            break;
        case SegmentKind::Match:
            colour = matchColor();
            break;
        }
        out += QLatin1String("<font color=\"") + colour.name() + QLatin1String("\">") + run
            + QLatin1String("</font>");
    }
    return out;
}
