// Lookups through the cross-reference table: trimming, exact comparison and
// the last matching row deciding, on the shipped content; then the search by
// key after a miss, and the references offered when both miss.
#include "catalogue/BombaConst.h"
#include "catalogue/BusquedaPorClave.h"
#include "catalogue/ReferenciaPegada.h"
#include "catalogue/UBuscarBomba.h"

#include <QTest>

using UBuscarBomba::BuscarCodigo;

class TestBuscarCodigo : public QObject
{
    Q_OBJECT

private slots:
    void codigos_data();
    void codigos();
    void blancosAlrededor_data();
    void blancosAlrededor();
    void sinCoincidencia_data();
    void sinCoincidencia();
    void filaQueDecide_data();
    void filaQueDecide();
    void busquedasRepetidas();
    void cadaBusquedaRellenaLaTabla();
    void exactaPrimero();
    void porClave_data();
    void porClave();
    void parecidas_data();
    void parecidas();
    void pegada_data();
    void pegada();
};

void TestBuscarCodigo::codigos_data()
{
    QTest::addColumn<QString>("codigo");
    for (const BombaConst &bomba : BombasIncorporadas)
        QTest::newRow(bomba.codigo) << QString::fromUtf8(bomba.codigo);
}

// A code matches its own KVR row and the rest of its run, and nothing else.
void TestBuscarCodigo::codigos()
{
    QFETCH(QString, codigo);
    QCOMPARE(BuscarCodigo(codigo), codigo);
}

void TestBuscarCodigo::blancosAlrededor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codigo");

    QTest::newRow("blanks before") << "   030121055S" << "E131";
    QTest::newRow("blank after") << "030121055S " << "E131";
    QTest::newRow("tab before, CR LF after") << "\t030121055S\r\n" << "E131";
    QTest::newRow("control characters") << QStringLiteral("\x01\x1f 17400-06J32\n\x1f") << "J715";
    QTest::newRow("code with blanks") << " E131-1\t" << "E131-1";
    QTest::newRow("line breaks around a slash row") << "\nPA1404/8337\n" << "E104";
}

void TestBuscarCodigo::blancosAlrededor()
{
    QFETCH(QString, texto);
    QFETCH(QString, codigo);
    QCOMPARE(BuscarCodigo(texto), codigo);
}

void TestBuscarCodigo::sinCoincidencia_data()
{
    QTest::addColumn<QString>("texto");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("tabs and line breaks only") << "\t\r\n\t";
    QTest::newRow("unknown") << "ZZ999";
    QTest::newRow("lower case") << "030121055s";
    QTest::newRow("code in lower case") << "e131";
    QTest::newRow("inner blank") << "030121 055S";
    QTest::newRow("hyphen left out") << "21010VK58W";
    QTest::newRow("hyphen added") << "0301-21055S";
    QTest::newRow("code without its hyphen") << "E1311";
    QTest::newRow("start of a reference") << "03012105";
    QTest::newRow("DEL is no blank") << "030121055S\x7f";
    QTest::newRow("no-break space is no blank") << QStringLiteral("\u00A0030121055S");
    QTest::newRow("blank inside a slash row") << "PA1404 /8337";
    QTest::newRow("part after the slash") << "8337";
}

void TestBuscarCodigo::sinCoincidencia()
{
    QFETCH(QString, texto);
    QCOMPARE(BuscarCodigo(texto), QString());
}

void TestBuscarCodigo::filaQueDecide_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codigo");

    QTest::newRow("listed under four makes, one code") << "030121055S" << "E131";
    QTest::newRow("row entered twice") << "038121003K" << "E104";
    QTest::newRow("last row of the table") << "3075-023" << "LV903";
    QTest::newRow("SUZUKI with hyphen") << "17400-06J32" << "J715";
    QTest::newRow("SUZUKI same number without") << "1740006J32" << "K801";
    QTest::newRow("SUZUKI other with hyphen") << "17400-28F12" << "K801";
    QTest::newRow("SUZUKI other without") << "1740028F12" << "J715";
    QTest::newRow("three codes, last run wins") << "VKPC46431" << "EA201";
    QTest::newRow("three codes, run order not code order") << "506113" << "E170";
    QTest::newRow("two codes") << "QCP2904" << "H612";
    QTest::newRow("RENAULT and DACIA under two codes") << "7701829220" << "D415-1";
    QTest::newRow("slash row, whole text") << "PA1404/8337" << "E104";
    QTest::newRow("slash row's first part, found again later") << "PA1404" << "E152";
    QTest::newRow("other slash row, whole text") << "QCP7358/1029" << "E122";
    QTest::newRow("its first part, found again later") << "QCP7358" << "EA214";
    QTest::newRow("slash row, first part only there") << "PA9098/6685" << "B305";
    QTest::newRow("that first part alone") << "PA9098" << "B305";
}

void TestBuscarCodigo::filaQueDecide()
{
    QFETCH(QString, texto);
    QFETCH(QString, codigo);
    QCOMPARE(BuscarCodigo(texto), codigo);
}

void TestBuscarCodigo::busquedasRepetidas()
{
    const QStringList textos{"PA1404", "ZZ999", "E131", "  1740006J32", ""};
    QStringList primera, segunda;
    for (const QString &texto : textos)
        primera.append(BuscarCodigo(texto));
    for (auto texto = textos.crbegin(); texto != textos.crend(); ++texto)
        segunda.prepend(BuscarCodigo(*texto));
    QCOMPARE(primera, (QStringList{"E152", "", "E131", "K801", ""}));
    QCOMPARE(segunda, primera);
}

// Whatever the cells were made to hold, a lookup sees the built-in rows.
void TestBuscarCodigo::cadaBusquedaRellenaLaTabla()
{
    UBuscarBomba::EqReferencia.fill(QStringLiteral("ZZ999"));
    UBuscarBomba::EqCodigo.fill(QStringLiteral("ZZ999"));
    QCOMPARE(BuscarCodigo(QStringLiteral("ZZ999")), QString());

    UBuscarBomba::EqReferencia.fill(QStringLiteral("ZZ999"));
    UBuscarBomba::EqCodigo.fill(QStringLiteral("ZZ999"));
    QCOMPARE(BuscarCodigo(QStringLiteral("030121055S")), QStringLiteral("E131"));
    QCOMPARE(UBuscarBomba::EqReferencia.back(), QString::fromUtf8(EquivalenciasIncorporadas.back().referencia));
}

// Every reference and code of the table, as written, gives what the exact
// lookup gives, and is not respelled: the key only answers after a miss.
void TestBuscarCodigo::exactaPrimero()
{
    for (const EquivalenciaConst &e : EquivalenciasIncorporadas) {
        for (const char *texto : {e.referencia, e.codigo}) {
            const QString t = QString::fromUtf8(texto);
            const UBuscarBomba::Hallazgo h = UBuscarBomba::BuscarReferencia(t);
            QCOMPARE(h.codigo, BuscarCodigo(t));
            QVERIFY2(h.referencia.isEmpty(), texto);
        }
    }
}

void TestBuscarCodigo::porClave_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("referencia"); // the catalogue's spelling

    QTest::newRow("blanks inside") << "030 121 055 S" << "E131" << "030121055S";
    QTest::newRow("dashes added") << "1S7G-8591-C9RBS" << "B305" << "1S7G8591C9RBS";
    QTest::newRow("dash left out") << "1610009172" << "H601" << "16100-09172";
    QTest::newRow("grouped by blanks") << "77 01 829 220" << "D415-1" << "7701829220";
    QTest::newRow("dot") << "1201.K4" << "H601" << "1201K4";
    QTest::newRow("blank after the prefix") << "VKPC 44680" << "E131" << "VKPC44680";
    QTest::newRow("lower case pasted") << "wp5071" << "E131" << "WP5071";
    QTest::newRow("lower case, tab after") << "wp5071\t" << "E131" << "WP5071";
    QTest::newRow("underscore") << "WP_5071" << "E131" << "WP5071";
    QTest::newRow("slash row with a blank") << "pa1404 8337" << "E104" << "PA1404/8337";
    QTest::newRow("code in lower case") << "e131" << "E131" << "E131";
    QTest::newRow("code without its hyphen") << "E1311" << "E131-1" << "E131-1";
    // Two spellings of one key under two codes: the last row decides.
    QTest::newRow("one key, two codes") << "17400 06J32" << "J715" << "17400-06J32";
    QTest::newRow("one key, two codes, other") << "17400.28F12" << "J715" << "1740028F12";

    QTest::newRow("a digit short") << "03012105S" << "" << "";
    QTest::newRow("leading zero left out") << "30121055S" << "" << "";
    QTest::newRow("only punctuation") << "-./ _" << "" << "";
    QTest::newRow("letter outside a-z") << QStringLiteral("E131ñ") << "" << "";
    QTest::newRow("other script's digits") << QStringLiteral("E\u0661\u0663\u0661") << "" << "";
    // Folded into the key: full-width forms, and letters that look Latin.
    QTest::newRow("full-width digits") << QStringLiteral("\uFF12\uFF15\uFF15\uFF15") << "E104" << "2555";
    QTest::newRow("full-width code") << QStringLiteral("E\uFF11\uFF10\uFF14") << "E104" << "E104";
    QTest::newRow("full-width lower case") << QStringLiteral("\uFF57\uFF50\uFF15\uFF10\uFF17\uFF11") << "E131" << "WP5071";
    QTest::newRow("ideographic blank inside") << QStringLiteral("VKPC\u300044680") << "E131" << "VKPC44680";
    QTest::newRow("Cyrillic E") << QStringLiteral("\u0415104") << "E104" << "E104";
    QTest::newRow("Cyrillic T") << QStringLiteral("\u0422508") << "J702" << "T508";
    QTest::newRow("Greek omicron") << QStringLiteral("\u039F821") << "G501" << "O821";
    QTest::newRow("Cyrillic lower-case a and Latin") << QStringLiteral("\u0430954") << "E104" << "A954";
    QTest::newRow("Cyrillic letter unlike Latin") << QStringLiteral("\u0416104") << "" << "";
}

void TestBuscarCodigo::porClave()
{
    QFETCH(QString, texto);
    QFETCH(QString, codigo);
    QFETCH(QString, referencia);
    QCOMPARE(BuscarCodigo(texto), QString());
    const UBuscarBomba::Hallazgo h = UBuscarBomba::BuscarReferencia(texto);
    QCOMPARE(h.codigo, codigo);
    QCOMPARE(h.referencia, referencia);
}

void TestBuscarCodigo::parecidas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("referencias");

    QTest::newRow("a digit short") << "03012105S" << QStringList{"030121055S", "030121089", "030121053F"};
    QTest::newRow("a digit too many") << "0301210555" << QStringList{"030121055S", "030121053F", "03G121055E"};
    QTest::newRow("lower case, a digit short") << "wp507" << QStringList{"WP5071", "WP5402"};
    QTest::newRow("markup around") << "<b>PA92538</b>" << QStringList{"PA92538"};
    QTest::newRow("a code's start") << "E10" << QStringList{"E104", "E140", "E170"};
    QTest::newRow("nothing close") << "ZZZZZZZZZ" << QStringList{};
    QTest::newRow("close to no key") << "E9999" << QStringList{};
    QTest::newRow("only blanks") << "   " << QStringList{};
    QTest::newRow("a long paste") << QString(5000, u'7') << QStringList{};
}

void TestBuscarCodigo::parecidas()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, referencias);
    QCOMPARE(UBuscarBomba::ReferenciasParecidas(texto), referencias);
}

void TestBuscarCodigo::pegada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codigo");     // the pump shown
    QTest::addColumn<QString>("referencia"); // what the box then shows
    QTest::addColumn<QStringList>("halladas"); // the parts found, as "part=reference>code"
    QTest::addColumn<QStringList>("dejadas");

    const QStringList nada;
    QTest::newRow("found whole, as typed") << "A954" << "E104" << "" << nada << nada;
    QTest::newRow("found whole, by its key") << "a 954" << "E104" << "A954" << nada << nada;
    QTest::newRow("DOLZ before") << "DOLZ A954" << "E104" << "A954" << nada << nada;
    QTest::newRow("AIRTEX before, lower case") << "airtex 2555" << "E104" << "2555" << nada << nada;
    QTest::newRow("KVR before") << "KVR E104" << "E104" << "E104" << nada << nada;
    QTest::newRow("SKF before") << "SKF VKPC44680" << "E131" << "VKPC44680" << nada << nada;
    QTest::newRow("Ref. before") << "Ref. A954" << "E104" << "A954" << nada << nada;
    QTest::newRow("Ref: before, no blank") << "Ref:A954" << "E104" << "A954" << nada << nada;
    QTest::newRow("two words' maker") << "QUINTON HAZELL QCP7631" << "E131" << "QCP7631" << nada << nada;
    QTest::newRow("Ref. and maker") << "Ref. DOLZ A954" << "E104" << "A954" << nada << nada;
    QTest::newRow("maker, then its spelling") << "SUZUKI 17400 06J32" << "J715" << "17400-06J32" << nada << nada;
    QTest::newRow("full-width maker and reference")
        << QStringLiteral("\uFF24\uFF2F\uFF2C\uFF3A\u3000\uFF21\uFF19\uFF15\uFF14") << "E104" << "A954" << nada << nada;
    QTest::newRow("maker after") << "A954 DOLZ" << "E104" << "A954" << nada << nada;
    QTest::newRow("maker glued on") << "DOLZA954" << "" << "" << nada << nada;
    QTest::newRow("maker alone") << "DOLZ" << "" << "" << nada << nada;
    QTest::newRow("maker, unknown rest") << "DOLZ ZZ999" << "" << "" << nada << nada;

    QTest::newRow("two, one pump") << "A954 2555" << "E104" << "A954"
                                   << QStringList{"A954=A954>E104", "2555=2555>E104"} << nada;
    QTest::newRow("two, comma") << "E104, E117" << "E104" << "E104"
                                << QStringList{"E104=E104>E104", "E117=E117>E117"} << nada;
    QTest::newRow("two lines") << "e104\r\nA234\n" << "E104" << "E104"
                               << QStringList{"e104=E104>E104", "A234=A234>E117"} << nada;
    QTest::newRow("one found, one left out") << "ZZ999; A954" << "E104" << "A954"
                                             << QStringList{"A954=A954>E104"} << QStringList{"ZZ999"};
    QTest::newRow("makers inside, left out quietly") << "DOLZ A954 / AIRTEX 2654" << "E104" << "A954"
                                                     << QStringList{"A954=A954>E104", "2654=2654>E117"} << nada;
    QTest::newRow("none found") << "ZZ999 YY888" << "" << "" << nada << nada;
    QTest::newRow("slash row by its key, not two") << "pa1404 8337" << "E104" << "PA1404/8337" << nada << nada;
}

void TestBuscarCodigo::pegada()
{
    QFETCH(QString, texto);
    QFETCH(QString, codigo);
    QFETCH(QString, referencia);
    QFETCH(QStringList, halladas);
    QFETCH(QStringList, dejadas);

    const UBuscarBomba::BusquedaPegada p = UBuscarBomba::BuscarTextoPegado(texto);
    QCOMPARE(p.hallazgo.codigo, codigo);
    QCOMPARE(p.hallazgo.referencia, referencia);
    QStringList partes;
    for (const UBuscarBomba::ParteHallada &parte : p.halladas)
        partes << parte.texto + u'=' + parte.hallazgo.referencia + u'>' + parte.hallazgo.codigo;
    QCOMPARE(partes, halladas);
    QCOMPARE(p.dejadas, dejadas);
}

QTEST_GUILESS_MAIN(TestBuscarCodigo)
#include "tst_buscar_codigo.moc"
