/*
 * Drives a numeric edit box with up and down buttons through its public interface and checks its
 * value, its text and the prompts it raises. Tests either type and leave the box, set its text
 * directly, or press keys and buttons, because leaving is what triggers clamping and the empty-box
 * error. Each test builds its own field and scripted prompts, so no state passes between tests. Qt
 * Test runs the private slots and feeds each _data table to the slot of the same name.
 */
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/NumericField.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

class TestNumericField : public QObject {
    Q_OBJECT
private slots:
    void leaveClampsToTheNearestBound_data();
    void leaveClampsToTheNearestBound();
    void readingWithoutLeavingKeepsTheLastValidPosition_data();
    void readingWithoutLeavingKeepsTheLastValidPosition();
    void emptyBoxOnLeaveShowsAnErrorAndKeepsTheValue();
    void withoutLeaveHandlerTheTextStays();
    void arrowsAndKeysStepWithoutWrapping();
    void onlyDigitsAndAMinusWhereTheRangeIsNegative();
    void presetValuesAreClamped();
};

// Column names and types must match the QFETCH calls in the test, which runs once per row with a
// fresh field.
void TestNumericField::leaveClampsToTheNearestBound_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("above") << 1 << 1000 << "5000" << 1000;
    QTest::newRow("below") << 1 << 9999 << "0" << 1;
    QTest::newRow("inside") << 0 << 255 << "128" << 128;
    QTest::newRow("leading zeros") << 0 << 255 << "007" << 7;
    QTest::newRow("negative inside") << -100 << 512 << "-20" << -20;
    QTest::newRow("negative below") << -100 << 100 << "-300" << -100;
    // Too many digits for an int, so a plain conversion fails; the value must still land on the
    // bound that lies on the side of its sign.
    QTest::newRow("beyond any integer") << 0 << 9999 << "99999999999999999999999" << 9999;
    QTest::newRow("beyond any negative") << -100 << 512 << "-99999999999999999999999" << -100;
}

void TestNumericField::leaveClampsToTheNearestBound()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(int, value);
    ScriptedPrompts prompts;
    NumericField f(QStringLiteral("aEdit"), QStringLiteral("aField"), minimum, maximum, true, prompts);
    // Every row expects something other than minimum + 1, so a field that ignored the typed text
    // would fail.
    f.setValue(minimum + 1);
    typeAndLeave(&f, typed);
    QCOMPARE(f.value(), value);
    QCOMPARE(f.position(), value);
    QCOMPARE(f.edit()->text(), QString::number(value));
    // Clamping is silent: an out-of-range number raises no prompt.
    QCOMPARE(prompts.requests().size(), 0);
}

void TestNumericField::readingWithoutLeavingKeepsTheLastValidPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // With the range -100 to 1000 and 50 set beforehand, 75 is taken at once, while the other rows
    // fall back to 50.
    QTest::newRow("in range counts") << "75" << 75;
    QTest::newRow("out of range") << "5000" << 50;
    QTest::newRow("empty") << "" << 50;
    QTest::newRow("lone minus") << "-" << 50;
}

void TestNumericField::readingWithoutLeavingKeepsTheLastValidPosition()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    ScriptedPrompts prompts;
    NumericField f(QStringLiteral("aEdit"), QStringLiteral("aField"), -100, 1000, true, prompts);
    f.setValue(50);
    f.edit()->setText(text);
    QCOMPARE(f.value(), value);
}

void TestNumericField::emptyBoxOnLeaveShowsAnErrorAndKeepsTheValue()
{
    ScriptedPrompts prompts;
    QWidget window;
    auto *f =
        new NumericField(QStringLiteral("aEdit"), QStringLiteral("aField"), 0, 255, true, prompts, &window);
    f->setValue(200);
    // An empty box has no number to clamp, so leaving it restores the text 200 and reports once,
    // with the window as owner.
    typeAndLeave(f, QString());
    QCOMPARE(f->value(), 200);
    QCOMPARE(f->edit()->text(), QStringLiteral("200"));
    QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
    QCOMPARE(prompts.requests().first().icon, Prompts::Icon::Error);
    QCOMPARE(prompts.requests().first().owner, &window);
}

void TestNumericField::withoutLeaveHandlerTheTextStays()
{
    ScriptedPrompts prompts;
    // Passing false turns off the handling on leave: 500 stays visible though the maximum is 359,
    // and value() still gives 10.
    NumericField f(QStringLiteral("hueEdit"), QStringLiteral("hueField"), 0, 359, false, prompts);
    f.setValue(10);
    typeAndLeave(&f, QStringLiteral("500"));
    QCOMPARE(f.edit()->text(), QStringLiteral("500"));
    QCOMPARE(f.value(), 10);
    typeAndLeave(&f, QString());
    QCOMPARE(prompts.requests().size(), 0);
}

void TestNumericField::arrowsAndKeysStepWithoutWrapping()
{
    ScriptedPrompts prompts;
    NumericField f(QStringLiteral("aEdit"), QStringLiteral("aField"), -100, 100, true, prompts);
    f.setValue(99);
    f.upButton()->click();
    QCOMPARE(f.value(), 100);
    f.upButton()->click();
    QCOMPARE(f.value(), 100);  // no wrap
    f.setValue(-99);
    QTest::keyClick(f.edit(), Qt::Key_Down);
    // The first press goes from -99 to -100 and the second stays there.
    QTest::keyClick(f.edit(), Qt::Key_Down);
    QCOMPARE(f.value(), -100);
    QCOMPARE(f.edit()->text(), QStringLiteral("-100"));
    QTest::keyClick(f.edit(), Qt::Key_Up);
    QCOMPARE(f.value(), -99);
    // A step starts from what the box shows when that counts.
    f.edit()->setText(QStringLiteral("40"));
    // The stored value is still -99 here, so stepping from it would give -100; 39 shows that the
    // step used the unsaved 40.
    f.downButton()->click();
    QCOMPARE(f.value(), 39);
}

void TestNumericField::onlyDigitsAndAMinusWhereTheRangeIsNegative()
{
    ScriptedPrompts prompts;
    NumericField positive(QStringLiteral("aEdit"), QStringLiteral("aField"), 0, 9999, true, prompts);
    positive.edit()->clear();
    // The minus, letter, point and space are dropped one by one while the digits around them are
    // kept, leaving 1234.
    QTest::keyClicks(positive.edit(), QStringLiteral("-1a2.3 4"));
    QCOMPARE(positive.edit()->text(), QStringLiteral("1234"));
    QCOMPARE(positive.edit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    NumericField negative(QStringLiteral("bEdit"), QStringLiteral("bField"), -100, 512, true, prompts);
    negative.edit()->clear();
    // Only the leading minus is accepted; the x and the second minus are dropped.
    QTest::keyClicks(negative.edit(), QStringLiteral("-2x0-"));
    QCOMPARE(negative.edit()->text(), QStringLiteral("-20"));
}

void TestNumericField::presetValuesAreClamped()
{
    ScriptedPrompts prompts;
    NumericField f(QStringLiteral("aEdit"), QStringLiteral("aField"), 1, 10, true, prompts);
    // Values set from code obey the same bounds as typed ones: 0 becomes 1 and 5000 becomes 10, in
    // both cases without leaving the box.
    f.setValue(0);
    QCOMPARE(f.value(), 1);
    f.setValue(5000);
    QCOMPARE(f.edit()->text(), QStringLiteral("10"));
}

QTEST_MAIN(TestNumericField)
#include "test_NumericField.moc"
