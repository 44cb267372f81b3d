#include "platform/Text.h"

#include <QTest>

using platform::Trim;
using platform::UpperAscii;

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void trim_data();
    void trim();
    void upperAscii_data();
    void upperAscii();
};

void TestText::trim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blanks") << QStringLiteral("  KVR123  ") << QStringLiteral("KVR123");
    QTest::newRow("control characters")
        << QStringLiteral("\t\r\n\x01KVR123\x1f\x0b") << QStringLiteral("KVR123");
    QTest::newRow("inner blanks kept") << QStringLiteral(" A B\tC ") << QStringLiteral("A B\tC");
    QTest::newRow("all blank") << QStringLiteral(" \t \n ") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("nul character") << QString(QChar(u'\0')) + QStringLiteral("A") << QStringLiteral("A");
    // Only codes up to 32 are trimmed.
    QTest::newRow("delete and no-break space kept")
        << QStringLiteral("\x7f" "A\u00a0") << QStringLiteral("\x7f" "A\u00a0");
}

void TestText::trim()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(Trim(text), expected);
}

void TestText::upperAscii_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("letters") << QStringLiteral("abcxyz") << QStringLiteral("ABCXYZ");
    QTest::newRow("reference") << QStringLiteral("kvr-12/a b") << QStringLiteral("KVR-12/A B");
    QTest::newRow("capitals kept") << QStringLiteral("ABC") << QStringLiteral("ABC");
    QTest::newRow("accented letters kept") << QStringLiteral("ñandú é") << QStringLiteral("ñANDú é");
    QTest::newRow("other scripts kept") << QStringLiteral("ßøя") << QStringLiteral("ßøя");
    QTest::newRow("empty") << QString() << QString();
}

void TestText::upperAscii()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(UpperAscii(text), expected);
}

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
