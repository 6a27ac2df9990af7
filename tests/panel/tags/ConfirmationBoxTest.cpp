// The confirmation box itself, in a widgets application: its texts and buttons, and that Return
// and Escape both choose "取消" while only the confirm button says yes.

#include "panel/ConfirmationRunner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const ConfirmationRequest request { u"合并标签？"_qs, u"<b>#a</b> 合并"_qs, u"合并"_qs };

// Asks, and once the box is up runs `act` on it; returns the answer.
bool askAnd(const std::function<void(QMessageBox *)> &act)
{
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; })) {
            ADD_FAILURE() << "no box came up";
            return;
        }
        act(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
    });
    return ConfirmationRunner::askWithMessageBox(request);
}

QPushButton *button(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            return qobject_cast<QPushButton *>(b);
    return nullptr;
}

TEST(ConfirmationBox, OnlyTheConfirmButtonSaysYes)
{
    QString text;
    QString informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool confirmIsDefault = true;
    EXPECT_FALSE(askAnd([&](QMessageBox *box) {
        ASSERT_TRUE(box);
        text = box->text();
        informative = box->informativeText();
        icon = box->icon();
        confirmIsDefault
            = button(box, u"合并"_qs)->isDefault() || button(box, u"合并"_qs)->autoDefault();
        EXPECT_EQ(box->defaultButton(), button(box, u"取消"_qs));
        QTest::keyClick(box, Qt::Key_Return);
    }));
    EXPECT_EQ(text, u"合并标签？"_qs);
    EXPECT_EQ(informative, u"<b>#a</b> 合并"_qs);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_FALSE(confirmIsDefault);

    EXPECT_FALSE(askAnd([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }));
    EXPECT_TRUE(askAnd([](QMessageBox *box) { button(box, u"合并"_qs)->click(); }));
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
