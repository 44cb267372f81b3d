#include "platform/SystemError.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using platform::SystemErrorText;

// The system's reasons for a failure, put inside the program's Spanish
// sentences: in Spanish, accents included, whatever the system's language.
class TestSystemError : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texto_data();
    void texto();

private:
    QTemporaryDir m_locales;
};

void TestSystemError::initTestCase()
{
#ifndef Q_OS_WIN
    // A Spanish shop's PC has the Spanish locale; this machine is given one
    // of its own, from the C library's locale sources (package locales).
    const QString espanol = m_locales.filePath(QStringLiteral("es_ES.UTF-8"));
    QCOMPARE(QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("es_ES"),
                                                              QStringLiteral("-f"), QStringLiteral("UTF-8"), espanol}),
             0);
    qputenv("LOCPATH", QFile::encodeName(m_locales.path()));
#endif
}

void TestSystemError::texto_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("texto");

#ifdef Q_OS_WIN
    QTest::newRow("the program's own: a full disk") << int(ERROR_DISK_FULL) << "no queda espacio en el disco";
    QTest::newRow("a network share that refuses a step") << int(ERROR_INVALID_PARAMETER) << "el parámetro no es correcto";
    QTest::newRow("not supported") << int(ERROR_NOT_SUPPORTED) << "no se admite la solicitud";
#else
    QTest::newRow("the program's own: a full disk") << ENOSPC << "no queda espacio en el disco";
    // The C library's catalogue, with its accents.
    QTest::newRow("invalid argument") << EINVAL << "argumento inválido, error 22 del sistema";
    QTest::newRow("not supported") << ENOTSUP << "la operación no está soportada, error 95 del sistema";
    QTest::newRow("across devices") << EXDEV << "enlace cruzado entre dispositivos no permitido, error 18 del sistema";
#endif
}

void TestSystemError::texto()
{
    QFETCH(int, codigo);
    QFETCH(QString, texto);

    QCOMPARE(SystemErrorText(codigo), texto);
}

QTEST_GUILESS_MAIN(TestSystemError)
#include "tst_systemerror.moc"
