#include "LineasDiario.h"

#include "ArchivoInmutable.h"
#include "DiarioDejado.h"
#include "order/DiarioPedido.h"
#include "window/controls/MemoPedido.h"
#include "VigiaCajas.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers for the next boxes: the button of each caption ("Enter" is the key).
QList<VigiaCajas::Respuesta> botones(const QStringList &titulos)
{
    QList<VigiaCajas::Respuesta> respuestas;
    for (const QString &titulo : titulos) {
        respuestas << (titulo == u"Enter" ? VigiaCajas::Respuesta::intro() : VigiaCajas::Respuesta::pulsar(titulo));
    }
    return respuestas;
}

// Shows the window and waits until the questions it asks at start-up have
// been answered (exactly that many unless -1). They are asked from a call
// queued when the window is shown: once a call queued after it has run and
// the event loops it opened are left, they are over.
void mostrar(TForm1 &ventana, const VigiaCajas &respuestas, int cajas)
{
    ventana.show();
    bool listo = false;
    QTimer::singleShot(0, &ventana, [&listo] { listo = true; });
    QDeadlineTimer limite(30000);
    while (!listo && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
    QVERIFY(listo);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(respuestas.fallos(), QStringList());
    if (cajas >= 0)
        QCOMPARE(respuestas.cajas().size(), cajas);
}

QStringList archivos(const QString &carpeta, const QString &patron)
{
    return QDir(carpeta).entryList({patron}, QDir::Files, QDir::Name);
}

QStringList diarios(const QString &carpeta)
{
    return archivos(carpeta, QStringLiteral("pedido-*.diario"));
}

QString pregunta(int lineas, const QString &total)
{
    return QStringLiteral("Hay un pedido que no se terminó: %1, con un total de %2.\n"
                          "Si empieza uno nuevo, ese pedido se guarda aparte.")
        .arg(lineas == 1 ? QStringLiteral("1 línea") : QStringLiteral("%1 líneas").arg(lineas), total);
}

// The one question for several orders left behind.
QString preguntaVarios(int pedidos, int lineas, const QString &total)
{
    return QStringLiteral("Hay %1 pedidos sin terminar: %2 líneas en total, con un total de %3.\n"
                          "Si los recupera, vuelven juntos en un solo pedido, del más antiguo al más nuevo.\n"
                          "Si empieza uno nuevo, esos pedidos se guardan aparte.")
        .arg(pedidos)
        .arg(lineas)
        .arg(total);
}

void escribirArchivo(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(datos), datos.size());
}

QByteArray contenido(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList textos(const QList<DiarioPedido::Linea> &lineas)
{
    QStringList resultado;
    for (const DiarioPedido::Linea &linea : lineas)
        resultado << linea.texto;
    return resultado;
}

// The lines of the one journal left in the folder, or how many there are instead.
QStringList textosDelDiario(const QString &carpeta)
{
    const QStringList quedan = diarios(carpeta);
    if (quedan.size() != 1)
        return {QStringLiteral("%1 journals").arg(quedan.size())};
    return textos(FormatoDiario::leer(QDir(carpeta).filePath(quedan.front())).lineas);
}

QStringList lineasDe(const QString &memo)
{
    return memo.isEmpty() ? QStringList() : memo.split(u'\n');
}

// The name of a journal that a window no longer running left, n-th in age.
QString dejado(const QString &carpeta, int n)
{
    return QDir(carpeta).filePath(QStringLiteral("pedido-20260101-000000-000-1-%1.diario").arg(n, 5, 10, QChar(u'0')));
}

// Where the restoring process was killed: before that step, or once done.
struct Parada
{
    int paso = 0;
    bool terminada = false;
};

// Runs the journal's process with these arguments and kills it with SIGKILL
// before the chosen step that reaches the disk, or once it is done.
Parada pararEnHijo(const QStringList &argumentos)
{
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(desdeLaSuite(QStringLiteral(DIARIO_HIJO)), argumentos);
    if (!hijo.waitForStarted())
        qFatal("the journal's process did not start");
    Parada parada;
    pid_t pid = 0;
    for (;;) {
        while (!hijo.canReadLine()) {
            if (!hijo.waitForReadyRead(30000))
                qFatal("the journal's process said nothing");
        }
        const QByteArray linea = hijo.readLine().trimmed();
        const int n = linea.mid(2).toInt();
        if (linea.startsWith('I')) {
            pid = static_cast<pid_t>(n);
            continue;
        }
        if (linea.startsWith('E'))
            qFatal("the journal's process could not write its journal");
        parada = Parada{n, linea.startsWith('F')};
        break;
    }
    ::kill(pid, SIGKILL);
    hijo.waitForFinished();
    return parada;
}

// Restores (or sets aside) the orders left in the folder in a process of its
// own, through the journal alone, stopped as pararEnHijo() does.
Parada restaurarEnHijo(const QString &carpeta, int pararEn, bool apartar)
{
    return pararEnHijo({QStringLiteral("--restaurar"), carpeta, QString::number(pararEn),
                        apartar ? QStringLiteral("apartar") : QStringLiteral("recuperar")});
}

constexpr int MaxLineas = 8;

// What a window that added lines 1 to n showed.
struct Mostrado
{
    QString memo;
    QString total;
    long double valor = 0;
};

// One process killed: how far it got.
struct Corrida
{
    int pulsadas = 0;
    int mostradas = 0;
    bool enEscritura = false;
};

// The program's window in a process of its own, journaling in the given
// folder, that adds lines and is killed with SIGKILL after the chosen press
// (and a random wait), or stopped between writing a line to its journal and
// sending it to the disk. Each run is a process forked from one whose
// window is built already, so it starts in a moment.
class ProgramaHijo
{
public:
    explicit ProgramaHijo(const QString &carpeta)
    {
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.start(desdeLaSuite(QStringLiteral(DIARIO_HIJO)), {carpeta});
        if (!m_proceso.waitForStarted())
            qFatal("the window's process did not start");
    }

    ~ProgramaHijo()
    {
        m_proceso.closeWriteChannel();
        m_proceso.waitForFinished();
    }

    ProgramaHijo(const ProgramaHijo &) = delete;
    ProgramaHijo &operator=(const ProgramaHijo &) = delete;

    [[nodiscard]] Corrida correr(int lineas, int pararEn, int matarTras, int esperaUs)
    {
        m_proceso.write(QStringLiteral("%1\t%2\n").arg(lineas).arg(pararEn).toLocal8Bit());
        Corrida corrida;
        const QByteArray inicio = oir();
        if (!inicio.startsWith('I'))
            qFatal("the window's process said %s", inicio.constData());
        const auto pid = static_cast<pid_t>(inicio.mid(2).toLong());
        for (bool matado = false;;) {
            const QByteArray linea = oir();
            const int n = linea.mid(2).toInt();
            if (linea.startsWith('X'))
                break;
            if (linea.startsWith('P'))
                corrida.pulsadas = n;
            else if (linea.startsWith('S'))
                corrida.mostradas = n;
            else if (linea.startsWith('W'))
                corrida.enEscritura = true;
            const bool pulsada = linea.startsWith('P') && n == matarTras;
            // What it says after the kill it said before the kill reached it.
            if (!matado && (pulsada || linea.startsWith('W') || linea.startsWith('F'))) {
                if (pulsada)
                    QThread::usleep(esperaUs);
                ::kill(pid, SIGKILL);
                matado = true;
            }
        }
        return corrida;
    }

private:
    QByteArray oir()
    {
        while (!m_proceso.canReadLine()) {
            if (!m_proceso.waitForReadyRead(30000))
                qFatal("the window's process said nothing");
        }
        return m_proceso.readLine().trimmed();
    }

    QProcess m_proceso;
};

} // namespace

// The order journal: whatever ends the program, the next start restores
// every line the window showed.
class TestDiario : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void restaurar_data();
    void restaurar();
    void finesNormales_data();
    void finesNormales();
    void empezarNuevoGuardaLosUltimosCinco();
    void danado_data();
    void danado();
    void cortadoEnCualquierByte();
    void carpetaSinEscrituraAvisaUnaVez();
    void dosVentanasALaVez();

    void matarAlAzar_data();
    void matarAlAzar();
    void dosProgramasMatados();

    void numeroDeProcesoReutilizado();
    void discoQueFalla_data();
    void discoQueFalla();
    void restaurarSinDisco_data();
    void restaurarSinDisco();
    void deOtroUsuario();
    void noEsUnPedido_data();
    void noEsUnPedido();
    void muchosDejados_data();
    void muchosDejados();
    void matarAlRestaurar_data();
    void matarAlRestaurar();
    void matarAlQuitar_data();
    void matarAlQuitar();

    // Faults of the journal: the disk, the clock and other users, each
    // with its ways of losing an order.
    void empezarNuevoConElRelojAtrasado_data();
    void empezarNuevoConElRelojAtrasado();
    void borradoQueFalla_data();
    void borradoQueFalla();
    void diarioDesaparecido_data();
    void diarioDesaparecido();
    void lineasDanadas_data();
    void lineasDanadas();
    void carpetaSinSincronizar_data();
    void carpetaSinSincronizar();
    void variosDanados_data();
    void variosDanados();

private:
    QList<Mostrado> m_mostrado;
    // The kill table's window process, and the folder of its journal,
    // emptied after every run.
    QTemporaryDir m_carpetaHijo;
    std::unique_ptr<ProgramaHijo> m_hijo;
    // Figures of the kill table.
    int m_corridas = 0;
    int m_enEscritura = 0;
    int m_lineasRestauradas = 0;
    int m_enCurso = 0;
    int m_rotas = 0;
    int m_lineasEscritas = 0;
    int m_cortes = 0;
    int m_paradasEnEscritura = 0;
    // Figures of the kill table of restoring and setting aside.
    QStringList m_pasosRestaurar;
    int m_corridasRestaurar = 0;
    int m_filasRestaurar = 0;
};

void TestDiario::initTestCase()
{
    // What the window shows after each line, for the orders restored.
    QTemporaryDir carpeta;
    auto ventana = ventanaConDiario(carpeta.path());
    m_mostrado << Mostrado{};
    for (int n = 1; n <= MaxLineas; ++n) {
        anadirLineaDiario(*ventana, n);
        m_mostrado << Mostrado{memo(*ventana), total(*ventana), ventana->totalPedido()};
    }
    QCOMPARE(memo(*ventana).count(u'\n'), MaxLineas - 1);
}

void TestDiario::cleanupTestCase()
{
    m_hijo.reset();
    qInfo("kill table: %d runs, %d killed between writing a line and sending it to the disk, "
          "%d lines restored (%d of them added when the kill came), %d torn lines dropped",
          m_corridas, m_enEscritura, m_lineasRestauradas, m_enCurso, m_rotas);
    qInfo("kill table of restoring and setting aside: %d runs, killed before every step of %s",
          m_corridasRestaurar, qPrintable(m_pasosRestaurar.join(QStringLiteral(", "))));
    // Over the whole table: every line on the disk restored, none twice; every
    // stop while writing reached; one torn line dropped for each power cut,
    // and no other.
    QCOMPARE(m_lineasRestauradas, m_lineasEscritas);
    QCOMPARE(m_enEscritura, m_paradasEnEscritura);
    QCOMPARE(m_rotas, m_cortes);
    // Restoring and setting aside were killed before each of their steps, and
    // each row ran to its end.
    QCOMPARE(m_pasosRestaurar.size(), m_filasRestaurar);
    QVERIFY(m_corridasRestaurar >= 2 * m_filasRestaurar);
}

void TestDiario::restaurar_data()
{
    // Steps: a digit n adds that many lines, x adds a line whose amount no
    // longer reads once the decimal separator changed before the press,
    // p a line added while the separator is the point.
    QTest::addColumn<QString>("pasos");
    QTest::addColumn<QString>("respuesta");

    QTest::newRow("one line, restored with Enter") << "1" << "Enter";
    QTest::newRow("eight lines, restored with its button") << "8" << "Recuperar el pedido";
    QTest::newRow("line whose amount no longer read") << "2x1" << "Recuperar el pedido";
    QTest::newRow("line added with the other separator") << "2p1" << "Enter";
    QTest::newRow("only a line that never counted") << "x" << "Enter";
}

void TestDiario::restaurar()
{
    QFETCH(QString, pasos);
    QFETCH(QString, respuesta);

    QTemporaryDir carpeta;
    auto original = ventanaConDiario(carpeta.path());
    int lineas = 0;
    {
        VigiaCajas errores;
        for (const QChar paso : pasos) {
            if (paso.isDigit()) {
                for (int i = 0; i < paso.digitValue(); ++i)
                    anadirLineaDiario(*original, ++lineas);
            } else if (paso == u'x') {
                anadirLineaDiario(*original, 3);
                ++lineas;
                const SeparadorPrueba punto(u'.');
                original->findChild<QPushButton *>(QStringLiteral("Button3"))->click();
                ++lineas;
            } else {
                original->findChild<QLineEdit *>(QStringLiteral("ECantidad"))->clear();
                const SeparadorPrueba punto(u'.');
                VentanaPrueba::pegar(original->findChild<QComboBox *>(QStringLiteral("EReferencia")),
                                     QStringLiteral("E104"));
                original->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
                original->findChild<QLineEdit *>(QStringLiteral("ECantidad"))->setText(QStringLiteral("3"));
                original->findChild<QPushButton *>(QStringLiteral("Button3"))->click();
                ++lineas;
            }
        }
        QCOMPARE(errores.cajas().size(), pasos.count(u'x'));
    }
    const QString memoOriginal = memo(*original);
    const QString totalOriginal = total(*original);
    const long double valorOriginal = original->totalPedido();
    // Ended as a crash ends it: the window never closes.
    original.reset();
    QCOMPARE(diarios(carpeta.path()).size(), 1);

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({respuesta}));
    auto restaurada = ventanaConDiario(carpeta.path());
    mostrar(*restaurada, respuestas, 1);
    QCOMPARE(respuestas.cajas().front().titulo, QStringLiteral("tst_diario"));
    QCOMPARE(respuestas.cajas().front().texto,
             pregunta(lineas, totalOriginal.isEmpty() ? QStringLiteral("0") : totalOriginal));
    QCOMPARE(respuestas.cajas().front().porDefecto, QStringLiteral("Recuperar el pedido"));
    QCOMPARE(memo(*restaurada), memoOriginal);
    QCOMPARE(total(*restaurada), totalOriginal);
    QVERIFY(restaurada->totalPedido() == valorOriginal);

    // The restored order goes on in one journal, and counts as not copied.
    anadirLineaDiario(*restaurada, 5);
    QCOMPARE(diarios(carpeta.path()).size(), 1);
    VigiaCajas volver(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Volver al pedido")}));
    QVERIFY(!restaurada->close());
    QCOMPARE(volver.cajas().size(), 1);
    const QString memoSeguido = memo(*restaurada);
    restaurada.reset();

    VigiaCajas otra(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
    auto otraVez = ventanaConDiario(carpeta.path());
    mostrar(*otraVez, otra, 1);
    QCOMPARE(memo(*otraVez), memoSeguido);
}

void TestDiario::finesNormales_data()
{
    // Steps: A adds a line, C copies the whole order, K closes answering
    // "Cerrar sin copiar", V closes answering "Volver al pedido", D ends
    // the window without closing it, as a crash does.
    QTest::addColumn<QString>("pasos");
    QTest::addColumn<bool>("quedaDiario");

    QTest::newRow("nothing ordered, closed") << "K" << false;
    QTest::newRow("copied whole, closed") << "AACK" << false;
    QTest::newRow("closed without copying") << "AAK" << false;
    QTest::newRow("went back to the order") << "AAV" << true;
    QTest::newRow("copied, then ended by a crash") << "ACD" << true;
    QTest::newRow("copied, a line added, closed without copying") << "ACAK" << false;
}

void TestDiario::finesNormales()
{
    QFETCH(QString, pasos);
    QFETCH(bool, quedaDiario);

    QTemporaryDir carpeta;
    auto ventana = ventanaConDiario(carpeta.path());
    {
        VigiaCajas ninguna;
        mostrar(*ventana, ninguna, 0);
    }
    // The program's copies count once its window is the active one.
    ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
    int n = 0;
    for (const QChar paso : pasos) {
        if (paso == u'A') {
            anadirLineaDiario(*ventana, ++n);
        } else if (paso == u'C') {
            // The whole order copied from the memo, as Ctrl+A and Ctrl+C do.
            auto *memo = ventana->findChild<MemoPedido *>();
            memo->selectAll();
            memo->copy();
        } else if (paso == u'D') {
            ventana.reset();
        } else {
            const QString boton = paso == u'K' ? QStringLiteral("Cerrar sin copiar") : QStringLiteral("Volver al pedido");
            VigiaCajas respuesta(VigiaCajas::Respuesta::dejar(), botones({boton}));
            QCOMPARE(ventana->close(), paso == u'K');
        }
    }
    QCOMPARE(diarios(carpeta.path()).size(), quedaDiario ? 1 : 0);
    if (!quedaDiario)
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList());
}

void TestDiario::empezarNuevoGuardaLosUltimosCinco()
{
    QTemporaryDir carpeta;
    for (int vez = 1; vez <= 7; ++vez) {
        auto ventana = ventanaConDiario(carpeta.path());
        VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Empezar uno nuevo")}));
        mostrar(*ventana, respuestas, vez == 1 ? 0 : 1);
        QCOMPARE(memo(*ventana), QString());
        QCOMPARE(total(*ventana), QString());
        QCOMPARE(diarios(carpeta.path()), QStringList());
        QCOMPARE(archivos(carpeta.path(), QStringLiteral("apartado-*")).size(), qMin(vez - 1, 5));
        for (int n = 1; n <= vez; ++n)
            anadirLineaDiario(*ventana, n);
    }
    // The newest are kept: the orders of 2 to 6 lines, in the order set aside.
    QList<qsizetype> lineas;
    for (const QString &nombre : archivos(carpeta.path(), QStringLiteral("apartado-*")))
        lineas << FormatoDiario::leer(QDir(carpeta.path()).filePath(nombre)).lineas.size();
    QCOMPARE(lineas, (QList<qsizetype>{2, 3, 4, 5, 6}));
}

void TestDiario::danado_data()
{
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QString>("motivo");

    const DiarioPedido::Linea linea{QStringLiteral("E104=E104= 1 = 12,5"), QStringLiteral("12,5"), u','};
    const QByteArray bueno = FormatoDiario::registro(linea);
    QByteArray otraCuenta = bueno;
    otraCuenta[otraCuenta.indexOf('1')] = '2';

    QTest::newRow("empty") << QByteArray() << "está cortado";
    QTest::newRow("cut inside its first line") << FormatoDiario::cabecera().left(20) << "está cortado";
    QTest::newRow("garbage") << QByteArray("\x7f" "ELF\x02\x01\n\x00\xff\xfe", 10)
                             << "no es un pedido guardado por este programa";
    QTest::newRow("check does not match") << FormatoDiario::cabecera() + otraCuenta << "su línea 2 está dañada";
    QTest::newRow("every line without its check") << FormatoDiario::cabecera() + "E104=E104= 1 = 12,5\n\n"
                                                  << "sus líneas 2 y 3 están dañadas";
    QTest::newRow("torn line followed by a whole one")
        << FormatoDiario::cabecera() + bueno.left(10) + bueno << "su línea 2 está dañada";
    QByteArray otraCabecera = FormatoDiario::cabecera();
    otraCabecera[otraCabecera.indexOf('\t') + 1] ^= 1;
    QTest::newRow("first line's check does not match") << otraCabecera + bueno << "su línea 1 está dañada";
    QTest::newRow("newer format") << FormatoDiario::cabecera(FormatoDiario::Version + 1) + bueno
                                  << "lo guardó una versión más nueva del programa";
}

void TestDiario::danado()
{
    QFETCH(QByteArray, datos);
    QFETCH(QString, motivo);

    QTemporaryDir carpeta;
    const QString ruta = QDir(carpeta.path()).filePath(QStringLiteral("pedido-20260101-000000-000-1.diario"));
    escribirArchivo(ruta, datos);

    VigiaCajas respuestas;
    auto ventana = ventanaConDiario(carpeta.path());
    mostrar(*ventana, respuestas, 1);
    const QStringList apartados = archivos(carpeta.path(), QStringLiteral("danado-*"));
    QCOMPARE(apartados.size(), 1);
    const QString destino = QDir(carpeta.path()).filePath(apartados.front());
    QCOMPARE(respuestas.cajas().front().texto,
             QStringLiteral("No se puede recuperar el pedido guardado en\n%1\nporque %2.\nSe ha dejado aparte como\n%3")
                 .arg(ruta, motivo, destino));
    QCOMPARE(contenido(destino), datos);
    QVERIFY(!QFile::exists(ruta));
    QCOMPARE(memo(*ventana), QString());

    // The program goes on, and does not tell it again.
    anadirLineaDiario(*ventana, 1);
    QCOMPARE(diarios(carpeta.path()).size(), 1);
    {
        VigiaCajas cerrar(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Cerrar sin copiar")}));
        QVERIFY(ventana->close());
    }
    VigiaCajas otra;
    auto siguiente = ventanaConDiario(carpeta.path());
    mostrar(*siguiente, otra, 0);
}

// A power cut may leave the last line cut at any byte: the lines before it
// are read whole, the cut one never.
void TestDiario::cortadoEnCualquierByte()
{
    const QList<DiarioPedido::Linea> lineas = {
        {QStringLiteral("E104=E104= 1 = 12,5"), QStringLiteral("12,5"), u','},
        {QStringLiteral("Ñ\\t\tä€=E200= 2 = 1,5E-7"), QStringLiteral("1,5E-7"), u','},
        {QStringLiteral("K=K= 3 = 7.25"), QStringLiteral("7.25"), u'.'},
    };
    QByteArray datos = FormatoDiario::cabecera();
    QList<qsizetype> finales;
    for (const DiarioPedido::Linea &linea : lineas) {
        datos += FormatoDiario::registro(linea);
        finales << datos.size();
    }
    QTemporaryDir carpeta;
    const QString ruta = QDir(carpeta.path()).filePath(QStringLiteral("cortado"));
    for (qsizetype corte = 0; corte <= datos.size(); ++corte) {
        escribirArchivo(ruta, datos.left(corte));
        const FormatoDiario::Lectura lectura = FormatoDiario::leer(ruta);
        const QByteArray donde = QByteArray::number(corte);
        if (corte < FormatoDiario::cabecera().size()) {
            QVERIFY2(lectura.motivo == u"está cortado", donde);
            continue;
        }
        QVERIFY2(lectura.motivo.isEmpty(), donde);
        const qsizetype enteras = std::count_if(finales.begin(), finales.end(), [corte](qsizetype f) { return f <= corte; });
        QVERIFY2(lectura.lineas == lineas.mid(0, enteras), donde);
        QCOMPARE(lectura.ultimaRota, corte != FormatoDiario::cabecera().size() && !finales.contains(corte));
    }
}

void TestDiario::carpetaSinEscrituraAvisaUnaVez()
{
    QTemporaryDir carpeta;
    const QString archivo = QDir(carpeta.path()).filePath(QStringLiteral("archivo"));
    escribirArchivo(archivo, "no es una carpeta");
    const QString debajo = archivo + QStringLiteral("/diario");

    auto ventana = ventanaConDiario(debajo);
    VigiaCajas respuestas;
    mostrar(*ventana, respuestas, 0);
    for (int n = 1; n <= 3; ++n)
        anadirLineaDiario(*ventana, n);
    QCOMPARE(respuestas.cajas().size(), 1);
    QCOMPARE(respuestas.cajas().front().texto,
             QStringLiteral("No se puede guardar el pedido en la carpeta\n%1\n(no se puede crear la carpeta: una parte "
                            "de la ruta no es una carpeta).\n"
                            "El pedido sigue en la ventana, pero si el programa termina antes de copiarlo, se perderá.")
                 .arg(debajo));
    QCOMPARE(memo(*ventana), m_mostrado[3].memo);
    QCOMPARE(total(*ventana), m_mostrado[3].total);
}

// Two windows of the program at once: each journals its own order; a
// third started meanwhile takes neither, and after both ended, the next
// start offers both.
void TestDiario::dosVentanasALaVez()
{
    QTemporaryDir carpeta;
    auto primera = ventanaConDiario(carpeta.path());
    auto segunda = ventanaConDiario(carpeta.path());
    anadirLineaDiario(*primera, 1);
    anadirLineaDiario(*primera, 2);
    for (int n = 1; n <= 3; ++n)
        anadirLineaDiario(*segunda, n);
    QCOMPARE(diarios(carpeta.path()).size(), 2);
    {
        VigiaCajas ninguna;
        auto tercera = ventanaConDiario(carpeta.path());
        mostrar(*tercera, ninguna, 0);
        QCOMPARE(memo(*tercera), QString());
    }
    primera.reset();
    segunda.reset();

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Enter")}));
    auto ventana = ventanaConDiario(carpeta.path());
    mostrar(*ventana, respuestas, 1);
    QCOMPARE(memo(*ventana), m_mostrado[2].memo + u'\n' + m_mostrado[3].memo);
    QCOMPARE(respuestas.cajas()[0].texto, preguntaVarios(2, 5, total(*ventana)));
    QCOMPARE(textosDelDiario(carpeta.path()), lineasDe(memo(*ventana)));
}

void TestDiario::matarAlAzar_data()
{
    QTest::addColumn<int>("lineas");
    QTest::addColumn<int>("pararEn");
    QTest::addColumn<int>("matarTras");
    QTest::addColumn<int>("esperaUs");
    QTest::addColumn<int>("corteMil");

    QRandomGenerator azar(18);
    for (int corrida = 0; corrida < 210; ++corrida) {
        const int lineas = azar.bounded(1, MaxLineas + 1);
        // One run in three stops while a line is being written; then, in one
        // of two, the power goes too, and only part of that line reached the
        // disk (cut after this many thousandths of it).
        const bool enEscritura = corrida % 3 == 0;
        const int pararEn = enEscritura ? azar.bounded(1, lineas + 1) : 0;
        QTest::addRow("run %03d", corrida) << lineas << pararEn << (enEscritura ? 0 : azar.bounded(1, lineas + 1))
                                           << azar.bounded(0, 3000)
                                           << (pararEn > 1 && corrida % 2 == 0 ? azar.bounded(0, 1000) : -1);
    }
}

void TestDiario::matarAlAzar()
{
    QFETCH(int, lineas);
    QFETCH(int, pararEn);
    QFETCH(int, matarTras);
    QFETCH(int, esperaUs);
    QFETCH(int, corteMil);

    if (!m_hijo)
        m_hijo = std::make_unique<ProgramaHijo>(m_carpetaHijo.path());
    const QString carpeta = m_carpetaHijo.path();
    const Corrida corrida = m_hijo->correr(lineas, pararEn, matarTras, esperaUs);
    ++m_corridas;
    m_enEscritura += corrida.enEscritura ? 1 : 0;
    QStringList dejados = diarios(carpeta);
    if (corteMil >= 0) {
        // The line being written was whole in the system's cache, not yet on
        // the disk: the power cut keeps only its start.
        QCOMPARE(dejados.size(), 1);
        QFile diario(QDir(carpeta).filePath(dejados.front()));
        const QByteArray datos = contenido(diario.fileName());
        const qsizetype inicio = datos.lastIndexOf('\n', datos.size() - 2) + 1;
        QVERIFY(diario.resize(inicio + 1 + corteMil * (datos.size() - inicio - 1) / 1000));
    }
    // The whole lines on the disk when the program died: what the next start must restore.
    int escritas = 0;
    for (const QString &nombre : dejados) {
        const FormatoDiario::Lectura leida = FormatoDiario::leer(QDir(carpeta).filePath(nombre));
        escritas += int(leida.lineas.size());
        m_rotas += leida.ultimaRota ? 1 : 0;
    }
    m_lineasEscritas += escritas;
    m_cortes += corteMil >= 0 ? 1 : 0;
    m_paradasEnEscritura += pararEn > 0 ? 1 : 0;

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
    auto ventana = ventanaConDiario(carpeta);
    const auto vaciar = qScopeGuard([&ventana, &carpeta] {
        ventana.reset();
        for (const QString &nombre : QDir(carpeta).entryList(QDir::Files))
            QFile::remove(QDir(carpeta).filePath(nombre));
    });
    mostrar(*ventana, respuestas, -1);
    const QString restaurado = memo(*ventana);
    const int n = restaurado.isEmpty() ? 0 : int(restaurado.count(u'\n')) + 1;
    m_lineasRestauradas += n;
    m_enCurso += n > corrida.mostradas ? 1 : 0;
    // Exactly the lines written before the kill: every line shown, and at
    // most the one being added when the kill came.
    QVERIFY2(n == escritas && n >= corrida.mostradas && n <= (corteMil >= 0 ? corrida.mostradas : corrida.pulsadas),
             qPrintable(QStringLiteral("%1 restored, %2 written, %3 shown, %4 pressed")
                                .arg(n)
                                .arg(escritas)
                                .arg(corrida.mostradas)
                                .arg(corrida.pulsadas)));
    QCOMPARE(restaurado, m_mostrado[n].memo);
    QCOMPARE(total(*ventana), m_mostrado[n].total);
    QVERIFY(ventana->totalPedido() == m_mostrado[n].valor);
    QCOMPARE(respuestas.cajas().size(), n > 0 ? 1 : 0);
    if (n > 0)
        QCOMPARE(respuestas.cajas().front().texto, pregunta(n, m_mostrado[n].total));
}

void TestDiario::dosProgramasMatados()
{
    QTemporaryDir carpeta;
    ProgramaHijo uno(carpeta.path());
    const Corrida primero = uno.correr(3, 0, 0, 0);
    ProgramaHijo otro(carpeta.path());
    const Corrida segundo = otro.correr(2, 0, 0, 0);
    QCOMPARE(primero.mostradas, 3);
    QCOMPARE(segundo.mostradas, 2);
    QCOMPARE(diarios(carpeta.path()).size(), 2);

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
    auto ventana = ventanaConDiario(carpeta.path());
    mostrar(*ventana, respuestas, 1);
    // Oldest first.
    QCOMPARE(memo(*ventana), m_mostrado[3].memo + u'\n' + m_mostrado[2].memo);
    QCOMPARE(respuestas.cajas()[0].texto, preguntaVarios(2, 5, total(*ventana)));
}

// The lock of a killed window's journal ends with its process, whatever
// process now has its number: here a running program of the same name (this
// test) holds a lock file beside the journal under that number, as a lock
// judged by process numbers would see it.
void TestDiario::numeroDeProcesoReutilizado()
{
    QTemporaryDir carpeta;
    {
        ProgramaHijo hijo(carpeta.path());
        QCOMPARE(hijo.correr(2, 0, 0, 0).mostradas, 2);
    }
    const QStringList dejados = diarios(carpeta.path());
    QCOMPARE(dejados.size(), 1);
    QLockFile mismoNumero(QDir(carpeta.path()).filePath(dejados.front()) + QStringLiteral(".bloqueo"));
    mismoNumero.setStaleLockTime(0);
    QVERIFY(mismoNumero.tryLock(0));

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
    auto ventana = ventanaConDiario(carpeta.path());
    mostrar(*ventana, respuestas, 1);
    QCOMPARE(respuestas.cajas().front().texto, pregunta(2, m_mostrado[2].total));
    QCOMPARE(memo(*ventana), m_mostrado[2].memo);
}

void TestDiario::discoQueFalla_data()
{
    // The disk refuses a step of the lines given (digits), with that error;
    // the last line is saved again.
    QTest::addColumn<int>("paso");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("fallan");
    QTest::addColumn<QString>("motivo");

    QTest::newRow("full disk from the first line") << int(DiarioPedido::Paso::Escribir) << ENOSPC << "123"
                                                   << "no queda espacio en el disco";
    QTest::newRow("sync fails on a journal already made") << int(DiarioPedido::Paso::Sincronizar) << EIO << "2"
                                                         << "error de entrada/salida del disco";
    QTest::newRow("read-only folder") << int(DiarioPedido::Paso::Crear) << EROFS << "1"
                                      << "el disco es de solo lectura";
    QTest::newRow("quota, twice") << int(DiarioPedido::Paso::Escribir) << EDQUOT << "24"
                                  << "se ha agotado el espacio de disco asignado al usuario";
    QTest::newRow("folder cannot be made") << int(DiarioPedido::Paso::CrearCarpeta) << EACCES << "1"
                                           << "no se puede crear la carpeta: permiso denegado";
}

// Lines the disk refuses are written with the next line it takes; the title
// says so meanwhile, and the user is told when it fails and when it works
// again. Ended then by a crash, the order comes back whole, once.
void TestDiario::discoQueFalla()
{
    QFETCH(int, paso);
    QFETCH(int, codigo);
    QFETCH(QString, fallan);
    QFETCH(QString, motivo);

    QTemporaryDir carpeta;
    int linea = 0;
    auto ventana = ventanaConDiario(carpeta.path(), [&](DiarioPedido::Paso p) {
        return int(p) == paso && fallan.contains(QString::number(linea)) ? codigo : 0;
    });
    {
        VigiaCajas ninguna;
        mostrar(*ventana, ninguna, 0);
    }
    const QString titulo = ventana->windowTitle();
    bool fallaba = false;
    for (linea = 1; linea <= 5; ++linea) {
        VigiaCajas avisos;
        anadirLineaDiario(*ventana, linea);
        const bool falla = fallan.contains(QString::number(linea));
        QCOMPARE(ventana->windowTitle(), falla ? titulo + QStringLiteral(" (pedido sin guardar en disco)") : titulo);
        QStringList esperados;
        if (falla && !fallaba) {
            esperados << QStringLiteral("No se puede guardar el pedido en la carpeta\n%1\n(%2).\nEl pedido sigue en la "
                                        "ventana, pero si el programa termina antes de copiarlo, se perderá.")
                             .arg(carpeta.path(), motivo);
        } else if (!falla && fallaba) {
            esperados << QStringLiteral("El pedido vuelve a guardarse en la carpeta\n%1\ncon todas sus líneas.")
                             .arg(carpeta.path());
        }
        QStringList vistos;
        for (const VigiaCajas::Caja &caja : avisos.cajas())
            vistos << caja.texto;
        QCOMPARE(vistos, esperados);
        fallaba = falla;
    }
    const QString mostrado = memo(*ventana);
    ventana.reset();
    QCOMPARE(diarios(carpeta.path()).size(), 1);
    QCOMPARE(archivos(carpeta.path(), QStringLiteral("*.nuevo")), QStringList());

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
    auto siguiente = ventanaConDiario(carpeta.path());
    mostrar(*siguiente, respuestas, 1);
    QCOMPARE(memo(*siguiente), mostrado);
    QCOMPARE(lineasDe(mostrado).size(), 5);
}

void TestDiario::restaurarSinDisco_data()
{
    QTest::addColumn<bool>("vuelveElDisco");

    QTest::newRow("the disk stays full") << false;
    QTest::newRow("the disk takes the next line") << true;
}

// A restored order the disk will not take: the lines are in the window, the
// order left behind stays where it was, and no other window offers it while
// this one runs; ended by a crash, the next start offers it once.
void TestDiario::restaurarSinDisco()
{
    QFETCH(bool, vuelveElDisco);

    QTemporaryDir carpeta;
    const QList<DiarioPedido::Linea> dejadas = {lineaFija(1), lineaFija(2), lineaFija(3)};
    dejarDiario(dejado(carpeta.path(), 1), dejadas);
    bool lleno = true;
    auto ventana = ventanaConDiario(carpeta.path(), [&lleno](DiarioPedido::Paso p) {
        return lleno && p == DiarioPedido::Paso::Sincronizar ? EIO : 0;
    });
    {
        VigiaCajas respuestas(VigiaCajas::Respuesta::aceptar(), botones({QStringLiteral("Recuperar el pedido")}));
        mostrar(*ventana, respuestas, 2);
        QVERIFY(respuestas.cajas()[1].texto.contains(QStringLiteral("(error de entrada/salida del disco)")));
    }
    QCOMPARE(lineasDe(memo(*ventana)), textos(dejadas));
    QVERIFY(ventana->windowTitle().endsWith(QStringLiteral(" (pedido sin guardar en disco)")));
    QVERIFY(QFile::exists(dejado(carpeta.path(), 1)));
    {
        VigiaCajas ninguna;
        auto otra = ventanaConDiario(carpeta.path());
        mostrar(*otra, ninguna, 0);
        QCOMPARE(memo(*otra), QString());
    }
    QStringList esperadas = textos(dejadas);
    if (vuelveElDisco) {
        lleno = false;
        VigiaCajas aviso;
        anadirLineaDiario(*ventana, 1);
        QCOMPARE(aviso.cajas().size(), 1);
        esperadas << lineasDe(memo(*ventana)).last();
        QVERIFY(!QFile::exists(dejado(carpeta.path(), 1)));
    }
    ventana.reset();

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
    auto siguiente = ventanaConDiario(carpeta.path());
    mostrar(*siguiente, respuestas, 1);
    QCOMPARE(lineasDe(memo(*siguiente)), esperadas);
}

// A data folder two users share: each is offered only their own orders, and
// the other's, live or left behind, readable or not, are neither offered nor
// told; they stay as they are.
void TestDiario::deOtroUsuario()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user and run as that user");
    constexpr uid_t Otro = 65534;
    QTemporaryDir carpeta;
    QCOMPARE(::chmod(QFile::encodeName(carpeta.path()).constData(), 0777), 0);
    const auto dejarDe = [&carpeta](int n, uid_t usuario, const QList<DiarioPedido::Linea> &lineas) {
        const QString ruta = dejado(carpeta.path(), n);
        dejarDiario(ruta, lineas);
        const QByteArray nombre = QFile::encodeName(ruta);
        if (::chown(nombre.constData(), usuario, usuario) != 0 || ::chmod(nombre.constData(), 0600) != 0)
            qFatal("cannot give the journal to its user");
        return ruta;
    };
    const QString nuestro = dejarDe(1, 0, {lineaFija(1)});
    const QString vivo = dejarDe(2, 0, {lineaFija(2)});
    const QString suyo = dejarDe(3, Otro, {lineaFija(3), lineaFija(4)});
    // This user's window still running holds its journal.
    const int abierto = ::open(QFile::encodeName(vivo).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(abierto >= 0);
    const auto cerrar = qScopeGuard([abierto] { ::close(abierto); });
    QCOMPARE(::flock(abierto, LOCK_EX | LOCK_NB), 0);

    // The other user, who may not even read this one's journals, runs the
    // program from a folder they can reach, wherever the build is.
    QTemporaryDir programa;
    const QString hijo = QDir(programa.path()).filePath(QStringLiteral("diario_hijo"));
    QVERIFY(QFile::copy(desdeLaSuite(QStringLiteral(DIARIO_HIJO)), hijo));
    QCOMPARE(::chmod(QFile::encodeName(programa.path()).constData(), 0755), 0);
    QProcess otro;
    otro.setChildProcessModifier([] {
        if (::setgid(Otro) != 0 || ::setuid(Otro) != 0)
            ::_exit(3);
    });
    otro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    otro.start(hijo, {QStringLiteral("--revisar"), carpeta.path()});
    QVERIFY(otro.waitForFinished(30000));
    QCOMPARE(otro.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(otro.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             QStringList{QStringLiteral("P ") + textos({lineaFija(3), lineaFija(4)}).join(QStringLiteral(" | "))});

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
    auto ventana = ventanaConDiario(carpeta.path());
    mostrar(*ventana, respuestas, 1);
    QCOMPARE(respuestas.cajas().front().texto, pregunta(1, QStringLiteral("1,5")));
    QCOMPARE(lineasDe(memo(*ventana)), textos({lineaFija(1)}));
    QVERIFY(!QFile::exists(nuestro));
    QCOMPARE(FormatoDiario::leer(suyo).lineas, (QList<DiarioPedido::Linea>{lineaFija(3), lineaFija(4)}));
    QCOMPARE(FormatoDiario::leer(vivo).lineas, QList<DiarioPedido::Linea>{lineaFija(2)});
}

void TestDiario::noEsUnPedido_data()
{
    QTest::addColumn<QString>("que");
    QTest::addColumn<QString>("motivo");

    const QString noEsArchivo = QStringLiteral("no es un archivo normal");
    QTest::newRow("link to a FIFO") << "fifo" << noEsArchivo;
    QTest::newRow("link to /dev/zero") << "cero" << noEsArchivo;
    QTest::newRow("link to nothing") << "roto" << noEsArchivo;
    QTest::newRow("folder") << "carpeta" << noEsArchivo;
    QTest::newRow("over the size limit") << "grande" << QStringLiteral("es demasiado grande para ser un pedido (10 MB)");
}

// What is not a journal under a journal's name is told and set aside, never
// waited on nor read whole; the order beside it is offered all the same.
void TestDiario::noEsUnPedido()
{
    QFETCH(QString, que);
    QFETCH(QString, motivo);

    QTemporaryDir carpeta;
    const QString ruta = dejado(carpeta.path(), 1);
    const QByteArray nombre = QFile::encodeName(ruta);
    const QString fifo = QDir(carpeta.path()).filePath(QStringLiteral("fifo"));
    if (que == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(::symlink(QFile::encodeName(fifo).constData(), nombre.constData()), 0);
    } else if (que == u"cero") {
        QCOMPARE(::symlink("/dev/zero", nombre.constData()), 0);
    } else if (que == u"roto") {
        QCOMPARE(::symlink("no-existe", nombre.constData()), 0);
    } else if (que == u"carpeta") {
        QVERIFY(QDir().mkdir(ruta));
    } else {
        dejarDiario(ruta, {lineaFija(9)});
        QVERIFY(QFile::resize(ruta, FormatoDiario::TamanoMaximo + 1));
    }
    dejarDiario(dejado(carpeta.path(), 2), {lineaFija(1)});

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(),
                          botones({QStringLiteral("OK"), QStringLiteral("Recuperar el pedido")}));
    auto ventana = ventanaConDiario(carpeta.path());
    mostrar(*ventana, respuestas, 2);
    const QStringList apartados = QDir(carpeta.path()).entryList({QStringLiteral("danado-*")}, QDir::AllEntries | QDir::System);
    QCOMPARE(apartados.size(), 1);
    const QString destino = QDir(carpeta.path()).filePath(apartados.front());
    QCOMPARE(respuestas.cajas().front().texto,
             QStringLiteral("No se puede recuperar el pedido guardado en\n%1\nporque %2.\nSe ha dejado aparte como\n%3")
                 .arg(ruta, motivo, destino));
    QCOMPARE(lineasDe(memo(*ventana)), textos({lineaFija(1)}));
    QCOMPARE(FormatoDiario::leer(destino).motivo, motivo);
}

void TestDiario::muchosDejados_data()
{
    QTest::addColumn<QString>("boton");

    QTest::newRow("all restored") << "Recuperar el pedido";
    QTest::newRow("all set aside") << "Empezar uno nuevo";
}

// Thousands of orders left behind, with far fewer files allowed open at a
// time: one question for them all, and one order or one file set aside with
// every line, oldest first.
void TestDiario::muchosDejados()
{
    QFETCH(QString, boton);
    constexpr int Pedidos = 5000;

    QTemporaryDir carpeta;
    QList<DiarioPedido::Linea> todas;
    for (int n = 1; n <= Pedidos; ++n) {
        todas << lineaFija(n);
        dejarDiario(dejado(carpeta.path(), n), {todas.last()});
    }
    rlimit antes{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &antes), 0);
    rlimit pocos = antes;
    pocos.rlim_cur = 256;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &pocos), 0);
    const auto devolver = qScopeGuard([&antes] { ::setrlimit(RLIMIT_NOFILE, &antes); });

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({boton}));
    auto ventana = ventanaConDiario(carpeta.path());
    mostrar(*ventana, respuestas, 1);
    const bool recuperado = boton == u"Recuperar el pedido";
    QVERIFY(respuestas.cajas().front().texto.startsWith(
        QStringLiteral("Hay %1 pedidos sin terminar: %1 líneas en total, con un total de ").arg(Pedidos)));
    QCOMPARE(lineasDe(memo(*ventana)), recuperado ? textos(todas) : QStringList());
    if (recuperado)
        QCOMPARE(respuestas.cajas().front().texto, preguntaVarios(Pedidos, Pedidos, total(*ventana)));
    const QStringList quedan = diarios(carpeta.path());
    const QStringList apartados = archivos(carpeta.path(), QStringLiteral("apartado-*"));
    QCOMPARE(quedan.size(), recuperado ? 1 : 0);
    QCOMPARE(apartados.size(), recuperado ? 0 : 1);
    const QString guardado = QDir(carpeta.path()).filePath(recuperado ? quedan.front() : apartados.front());
    QCOMPARE(FormatoDiario::leer(guardado).lineas, todas);
}

void TestDiario::matarAlRestaurar_data()
{
    // The lines of each order left (a digit an order), whether the oldest
    // is of the journal's first format, and the answer.
    QTest::addColumn<QString>("pedidos");
    QTest::addColumn<bool>("primeroAntiguo");
    QTest::addColumn<bool>("apartar");

    QTest::newRow("one order restored") << "3" << false << false;
    QTest::newRow("three orders restored in one, the oldest of the first format") << "231" << true << false;
    QTest::newRow("one order set aside") << "2" << false << true;
    QTest::newRow("three orders set aside in one") << "231" << false << true;
}

// Restoring and setting aside, killed before each of their steps that reach
// the disk in turn, and once done: the next start offers every line once, or
// (set aside) keeps every line once, never both, never a line twice.
void TestDiario::matarAlRestaurar()
{
    QFETCH(QString, pedidos);
    QFETCH(bool, primeroAntiguo);
    QFETCH(bool, apartar);

    QList<QList<DiarioPedido::Linea>> dejadas;
    QList<DiarioPedido::Linea> todas;
    for (const QChar lineas : pedidos) {
        dejadas << QList<DiarioPedido::Linea>();
        for (int i = 0; i < lineas.digitValue(); ++i) {
            todas << lineaFija(int(todas.size()) + 1);
            dejadas.last() << todas.last();
        }
    }
    ++m_filasRestaurar;
    for (int pararEn = 1;; ++pararEn) {
        QVERIFY(pararEn < 50);
        QTemporaryDir carpeta;
        for (int n = 0; n < dejadas.size(); ++n)
            dejarDiario(dejado(carpeta.path(), n + 1), dejadas[n], n == 0 && primeroAntiguo ? 1 : FormatoDiario::Version);
        const Parada parada = restaurarEnHijo(carpeta.path(), pararEn, apartar);
        ++m_corridasRestaurar;

        VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
        auto ventana = ventanaConDiario(carpeta.path());
        mostrar(*ventana, respuestas, -1);
        const QStringList ofrecidas = lineasDe(memo(*ventana));
        QStringList apartadas;
        for (const QString &nombre : archivos(carpeta.path(), QStringLiteral("apartado-*")))
            apartadas << textos(FormatoDiario::leer(QDir(carpeta.path()).filePath(nombre)).lineas);
        const QByteArray donde = parada.terminada ? QByteArray("killed once done")
                                                  : "killed before step " + QByteArray::number(pararEn);
        QVERIFY2(respuestas.cajas().size() == (ofrecidas.isEmpty() ? 0 : 1), donde);
        if (apartar) {
            QVERIFY2(ofrecidas.isEmpty() != apartadas.isEmpty(), donde);
            QVERIFY2((ofrecidas.isEmpty() ? apartadas : ofrecidas) == textos(todas), donde);
        } else {
            QVERIFY2(ofrecidas == textos(todas) && apartadas.isEmpty(), donde);
        }
        // What was offered is now this window's journal alone.
        QVERIFY2(ofrecidas.isEmpty() ? diarios(carpeta.path()).isEmpty() : textosDelDiario(carpeta.path()) == ofrecidas,
                 donde);
        QVERIFY2(archivos(carpeta.path(), QStringLiteral("*.nuevo")).isEmpty(), donde);
        if (parada.terminada) {
            m_pasosRestaurar << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(QTest::currentDataTag())).arg(parada.paso);
            break;
        }
    }
}

void TestDiario::matarAlQuitar_data()
{
    QTest::addColumn<int>("lineas");
    QTest::addColumn<int>("indice"); // the line taken back, from 0

    QTest::newRow("the last of three") << 3 << 2;
    QTest::newRow("the first of three") << 3 << 0;
    QTest::newRow("the only line") << 1 << 0;
}

// A line taken back, the program killed before each step of it that reaches
// the disk in turn, and once done: the next start offers the order with the
// line or without it, never both, never a line twice; once done, without it.
void TestDiario::matarAlQuitar()
{
    QFETCH(int, lineas);
    QFETCH(int, indice);

    QStringList todas;
    for (int n = 1; n <= lineas; ++n)
        todas << lineaFija(n).texto;
    QStringList sinLaLinea = todas;
    sinLaLinea.removeAt(indice);
    int conLaLinea = 0;
    int sinElla = 0;
    for (int pararEn = 1;; ++pararEn) {
        QVERIFY(pararEn < 50);
        QTemporaryDir carpeta;
        const Parada parada = pararEnHijo({QStringLiteral("--quitar"), carpeta.path(), QString::number(lineas),
                                           QString::number(indice), QString::number(pararEn)});

        VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
        auto ventana = ventanaConDiario(carpeta.path());
        mostrar(*ventana, respuestas, -1);
        const QStringList ofrecidas = lineasDe(memo(*ventana));
        const QByteArray donde = parada.terminada ? QByteArray("killed once done")
                                                  : "killed before step " + QByteArray::number(pararEn);
        QVERIFY2(respuestas.cajas().size() == (ofrecidas.isEmpty() ? 0 : 1), donde);
        if (parada.terminada)
            QVERIFY2(ofrecidas == sinLaLinea, donde);
        else
            QVERIFY2(ofrecidas == todas || ofrecidas == sinLaLinea, donde);
        ++(ofrecidas == todas ? conLaLinea : sinElla);
        QVERIFY2(ofrecidas.isEmpty() ? diarios(carpeta.path()).isEmpty() : textosDelDiario(carpeta.path()) == ofrecidas,
                 donde);
        QVERIFY2(archivos(carpeta.path(), QStringLiteral("*.nuevo")).isEmpty(), donde);
        if (parada.terminada)
            break;
    }
    // The kills fell on both sides of the moment the journal took it back.
    QVERIFY(conLaLinea > 0);
    QVERIFY(sinElla > 1);
}

void TestDiario::empezarNuevoConElRelojAtrasado_data()
{
    // How far behind the clock is when the order is set aside, and whether
    // the five set aside before are an earlier version's (dated names only).
    QTest::addColumn<int>("atrasoS");
    QTest::addColumn<bool>("nombresAntiguos");

    QTest::newRow("clock right") << 0 << false;
    QTest::newRow("clock an hour behind, as after a change of time zone") << 3600 << false;
    QTest::newRow("clock a day behind") << 86400 << false;
    QTest::newRow("clock a day behind, orders set aside by an earlier version") << 86400 << true;
}

// Five orders set aside today, and one more set aside with the clock behind
// (a time-zone or daylight-saving change, a PC booting with a wrong clock):
// it is kept, as the question said, and the oldest of the five goes; set
// aside later with the clock right, the next goes before it too.
void TestDiario::empezarNuevoConElRelojAtrasado()
{
    QFETCH(int, atrasoS);
    QFETCH(bool, nombresAntiguos);

    QTemporaryDir carpeta;
    QList<QStringList> apartadas;
    for (int n = 1; n <= DiarioPedido::ApartadosGuardados; ++n) {
        QList<DiarioPedido::Linea> lineas;
        for (int i = 1; i <= n; ++i)
            lineas << lineaFija(10 * n + i);
        apartadas << textos(lineas);
        if (nombresAntiguos) {
            const QString fecha =
                QDateTime::currentDateTime().addSecs(n).toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
            const QString nombre = QFileInfo(dejado(carpeta.path(), n)).fileName();
            dejarDiario(QDir(carpeta.path()).filePath(QStringLiteral("apartado-%1-%2").arg(fecha, nombre)), lineas);
            continue;
        }
        dejarDiario(dejado(carpeta.path(), n), lineas);
        DiarioPedido diario(carpeta.path());
        const DiarioPedido::Revision revision = diario.revisar();
        QCOMPARE(revision.pendientes.size(), 1);
        QVERIFY(diario.apartar(revision.pendientes));
    }
    QCOMPARE(archivos(carpeta.path(), QStringLiteral("apartado-*")).size(), DiarioPedido::ApartadosGuardados);
    const QList<DiarioPedido::Linea> dejadas = {lineaFija(1), lineaFija(2)};
    dejarDiario(dejado(carpeta.path(), 9), dejadas);

    const QDateTime atrasado = QDateTime::currentDateTime().addSecs(-atrasoS);
    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Empezar uno nuevo")}));
    auto ventana = ventanaConDiario(carpeta.path(), {}, [atrasado] { return atrasado; });
    mostrar(*ventana, respuestas, 1);
    QCOMPARE(respuestas.cajas().front().texto, pregunta(2, QStringLiteral("4")));
    const auto guardadas = [&carpeta] {
        QList<QStringList> lineas;
        for (const QString &nombre : archivos(carpeta.path(), QStringLiteral("apartado-*")))
            lineas << textos(FormatoDiario::leer(QDir(carpeta.path()).filePath(nombre)).lineas);
        std::sort(lineas.begin(), lineas.end());
        return lineas;
    };
    QList<QStringList> esperadas = apartadas.mid(1);
    esperadas << textos(dejadas);
    std::sort(esperadas.begin(), esperadas.end());
    QCOMPARE(guardadas(), esperadas);
    ventana.reset();

    // The clock put right, one more set aside: the oldest goes, not the one
    // whose name the clock dated back.
    const QList<DiarioPedido::Linea> otras = {lineaFija(3)};
    dejarDiario(dejado(carpeta.path(), 10), otras);
    VigiaCajas otra(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Empezar uno nuevo")}));
    auto siguiente = ventanaConDiario(carpeta.path());
    mostrar(*siguiente, otra, 1);
    esperadas = apartadas.mid(2);
    esperadas << textos(dejadas) << textos(otras);
    std::sort(esperadas.begin(), esperadas.end());
    QCOMPARE(guardadas(), esperadas);
}

void TestDiario::borradoQueFalla_data()
{
    // Whether the window is closed without copying (else killed), whether
    // the next start cannot remove the journal either, and whether it is
    // an immutable file (else the disk refuses through the test hook).
    QTest::addColumn<bool>("cerrar");
    QTest::addColumn<bool>("otraVez");
    QTest::addColumn<bool>("esInmutable");

    QTest::newRow("killed, removed at the next start") << false << false << false;
    QTest::newRow("closed without copying, removed at the next start") << true << false << false;
    QTest::newRow("killed, not removable at the next start either") << false << true << false;
    QTest::newRow("an immutable file, killed, still immutable at the next start") << false << true << true;
}

// A restored journal that cannot be removed (an immutable file, a share that
// refuses): the user is told once, the order goes on, and the next start
// offers it once, with every line, until the old journal can go.
void TestDiario::borradoQueFalla()
{
    QFETCH(bool, cerrar);
    QFETCH(bool, otraVez);
    QFETCH(bool, esInmutable);

    QTemporaryDir carpeta;
    const QString viejo = dejado(carpeta.path(), 1);
    const QList<DiarioPedido::Linea> dejadas = {lineaFija(1), lineaFija(2)};
    dejarDiario(viejo, dejadas);
    bool falla = true;
    const auto gancho = [&falla, esInmutable](DiarioPedido::Paso p) {
        return falla && !esInmutable && p == DiarioPedido::Paso::Borrar ? EPERM : 0;
    };
    if (esInmutable && !inmutable(viejo, true))
        QSKIP("the file system here has no immutable files, or the suite may not make one");
    const auto devolver = qScopeGuard([&] { inmutable(viejo, false); });
    const QString aviso = QStringLiteral("No se puede borrar el pedido anterior\n%1\n(permiso denegado), cuyas líneas ya "
                                         "están en el pedido de esta ventana: se intentará otra vez con cada línea nueva.");
    auto ventana = ventanaConDiario(carpeta.path(), gancho);
    {
        VigiaCajas respuestas(VigiaCajas::Respuesta::aceptar(), botones({QStringLiteral("Recuperar el pedido")}));
        mostrar(*ventana, respuestas, 2);
        QCOMPARE(respuestas.cajas()[1].texto, aviso.arg(viejo));
    }
    QVERIFY(!ventana->windowTitle().endsWith(QStringLiteral(" (pedido sin guardar en disco)")));
    {
        VigiaCajas ninguna;
        anadirLineaDiario(*ventana, 1);
        QCOMPARE(ninguna.cajas().size(), 0);
    }
    const QStringList esperadas = lineasDe(memo(*ventana));
    QCOMPARE(esperadas.size(), 3);
    if (cerrar) {
        VigiaCajas cierre(VigiaCajas::Respuesta::aceptar(), botones({QStringLiteral("Cerrar sin copiar")}));
        QVERIFY(ventana->close());
        QCOMPARE(cierre.cajas().size(), 2);
        QVERIFY(cierre.cajas()[1].texto.endsWith(
            QStringLiteral("Se ofrecerá otra vez la próxima vez que se abra el programa.")));
    }
    ventana.reset();
    QVERIFY(QFile::exists(viejo));

    falla = otraVez;
    for (int inicio = 1; inicio <= (otraVez ? 2 : 1); ++inicio) {
        VigiaCajas respuestas(VigiaCajas::Respuesta::aceptar(), botones({QStringLiteral("Recuperar el pedido")}));
        auto siguiente = ventanaConDiario(carpeta.path(), gancho);
        mostrar(*siguiente, respuestas, falla ? 2 : 1);
        QCOMPARE(respuestas.cajas().front().texto, pregunta(3, total(*siguiente)));
        QCOMPARE(lineasDe(memo(*siguiente)), esperadas);
        if (falla) {
            QVERIFY(respuestas.cajas()[1].texto.contains(aviso.arg(viejo)));
            QVERIFY(QFile::exists(viejo));
            QVERIFY(!esInmutable || inmutable(viejo, false));
        } else {
            QVERIFY(!QFile::exists(viejo));
            QCOMPARE(textosDelDiario(carpeta.path()), esperadas);
        }
        falla = false;
    }
}

void TestDiario::diarioDesaparecido_data()
{
    QTest::addColumn<QString>("que");

    QTest::newRow("the journal removed") << "archivo";
    QTest::newRow("the data folder removed") << "carpeta";
    QTest::newRow("the journal replaced by a copy of itself") << "copia";
}

// The window's journal removed or replaced from outside the program while it
// runs: the next line notices, writes the whole order again and says so;
// ended by a crash, the next start offers every line once.
void TestDiario::diarioDesaparecido()
{
    QFETCH(QString, que);

    QTemporaryDir base;
    const QString carpeta = QDir(base.path()).filePath(QStringLiteral("datos"));
    auto ventana = ventanaConDiario(carpeta);
    {
        VigiaCajas ninguna;
        mostrar(*ventana, ninguna, 0);
    }
    const QString titulo = ventana->windowTitle();
    anadirLineaDiario(*ventana, 1);
    QCOMPARE(diarios(carpeta).size(), 1);
    const QString primero = QDir(carpeta).filePath(diarios(carpeta).front());
    if (que == u"archivo") {
        QVERIFY(QFile::remove(primero));
    } else if (que == u"carpeta") {
        QVERIFY(QDir(carpeta).removeRecursively());
    } else {
        const QString copia = QDir(base.path()).filePath(QStringLiteral("copia"));
        escribirArchivo(copia, contenido(primero));
        QCOMPARE(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(primero).constData()), 0);
    }
    {
        VigiaCajas avisos;
        anadirLineaDiario(*ventana, 2);
        anadirLineaDiario(*ventana, 3);
        QCOMPARE(avisos.cajas().size(), 1);
        QCOMPARE(avisos.cajas().front().texto,
                 QStringLiteral("El archivo del pedido\n%1\nya no estaba en el disco (se ha borrado o cambiado desde fuera "
                                "del programa): se ha guardado otra vez con todas sus líneas.")
                     .arg(primero));
    }
    QCOMPARE(ventana->windowTitle(), titulo);
    const QString mostrado = memo(*ventana);
    ventana.reset();

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(), botones({QStringLiteral("Recuperar el pedido")}));
    auto siguiente = ventanaConDiario(carpeta);
    mostrar(*siguiente, respuestas, 1);
    QCOMPARE(respuestas.cajas().front().texto, pregunta(3, total(*siguiente)));
    QCOMPARE(memo(*siguiente), mostrado);
}

void TestDiario::lineasDanadas_data()
{
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QList<int>>("ofrecidas");
    QTest::addColumn<QString>("motivo");

    QList<QByteArray> registros;
    for (int n = 1; n <= 4; ++n)
        registros << FormatoDiario::registro(lineaFija(n));
    const auto unir = [](const QList<QByteArray> &lineas) { return FormatoDiario::cabecera() + lineas.join(); };
    const auto crlf = [](QByteArray datos) { return datos.replace("\n", "\r\n"); };
    QList<QByteArray> otraCuenta = registros;
    otraCuenta[2].replace("R3=", "R8=");
    QList<QByteArray> sinComprobacion = registros;
    sinComprobacion[1] = "R2=K2= 1 = 2,5\n";
    QList<QByteArray> dos = otraCuenta;
    dos[0] = registros[0].left(12) + '\n';

    QTest::newRow("one bad check among good lines") << unir(otraCuenta) << QList<int>{1, 2, 4} << "su línea 4 está dañada";
    QTest::newRow("a line without its check among good lines")
        << unir(sinComprobacion) << QList<int>{1, 3, 4} << "su línea 3 está dañada";
    QTest::newRow("two damaged lines") << unir(dos) << QList<int>{2, 4} << "sus líneas 2 y 4 están dañadas";
    QTest::newRow("CR LF line ends") << crlf(unir(registros)) << QList<int>{1, 2, 3, 4} << QString();
    QTest::newRow("CR LF line ends and one bad check")
        << crlf(unir(otraCuenta)) << QList<int>{1, 2, 4} << "su línea 4 está dañada";
    QTest::newRow("CR LF line ends, the last line cut")
        << crlf(unir(registros)).chopped(4) << QList<int>{1, 2, 3} << QString();
}

// A journal with damaged lines (a bad check, a hand edit) or with the line
// ends of a Windows editor: its good lines are offered, the damaged ones
// named, and the file as it was is kept aside.
void TestDiario::lineasDanadas()
{
    QFETCH(QByteArray, datos);
    QFETCH(QList<int>, ofrecidas);
    QFETCH(QString, motivo);

    QTemporaryDir carpeta;
    const QString ruta = dejado(carpeta.path(), 1);
    escribirArchivo(ruta, datos);
    QStringList esperadas;
    for (const int n : ofrecidas)
        esperadas << lineaFija(n).texto;

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(),
                          botones(motivo.isEmpty() ? QStringList{QStringLiteral("Recuperar el pedido")}
                                                   : QStringList{QStringLiteral("OK"), QStringLiteral("Recuperar el pedido")}));
    auto ventana = ventanaConDiario(carpeta.path());
    mostrar(*ventana, respuestas, motivo.isEmpty() ? 1 : 2);
    const QStringList copias = archivos(carpeta.path(), QStringLiteral("danado-*"));
    QCOMPARE(copias.size(), motivo.isEmpty() ? 0 : 1);
    if (!motivo.isEmpty()) {
        const QString copia = QDir(carpeta.path()).filePath(copias.front());
        QCOMPARE(respuestas.cajas().front().texto,
                 QStringLiteral("No se pueden recuperar todas las líneas del pedido guardado en\n%1\nporque %2: se "
                                "ofrecen las demás.\nEl archivo, tal como estaba, se ha copiado aparte como\n%3")
                     .arg(ruta, motivo, copia));
        QCOMPARE(contenido(copia), datos);
    }
    QCOMPARE(respuestas.cajas().last().texto, pregunta(int(esperadas.size()), total(*ventana)));
    QCOMPARE(lineasDe(memo(*ventana)), esperadas);
    QVERIFY(!QFile::exists(ruta));
    QCOMPARE(textosDelDiario(carpeta.path()), esperadas);
}

void TestDiario::carpetaSinSincronizar_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("guardado");

    QTest::newRow("EINVAL, as some network and FUSE file systems give") << EINVAL << true;
    QTest::newRow("not supported") << ENOTSUP << true;
    QTest::newRow("an input/output error still fails") << EIO << false;
}

// A folder whose file system cannot sync it at all: the journal works there,
// on the file's own sync; a real failure of the sync is still one.
void TestDiario::carpetaSinSincronizar()
{
    QFETCH(int, codigo);
    QFETCH(bool, guardado);

    QTemporaryDir carpeta;
    auto ventana = ventanaConDiario(carpeta.path(), [codigo](DiarioPedido::Paso p) {
        return p == DiarioPedido::Paso::SincronizarCarpeta ? codigo : 0;
    });
    {
        VigiaCajas ninguna;
        mostrar(*ventana, ninguna, 0);
    }
    VigiaCajas avisos;
    for (int n = 1; n <= 3; ++n)
        anadirLineaDiario(*ventana, n);
    QCOMPARE(avisos.cajas().size(), guardado ? 0 : 1);
    QCOMPARE(ventana->windowTitle().endsWith(QStringLiteral(" (pedido sin guardar en disco)")), !guardado);
    QCOMPARE(textosDelDiario(carpeta.path()), guardado ? lineasDe(memo(*ventana)) : QStringList{"0 journals"});
}

void TestDiario::variosDanados_data()
{
    QTest::addColumn<int>("danados");

    QTest::newRow("two, each named") << 2;
    QTest::newRow("twenty, twelve named and the rest counted") << 20;
}

// Many files that cannot be read at one start: one box lists them all.
void TestDiario::variosDanados()
{
    QFETCH(int, danados);

    QTemporaryDir carpeta;
    for (int n = 1; n <= danados; ++n)
        escribirArchivo(dejado(carpeta.path(), n), "no es un pedido\n");
    dejarDiario(dejado(carpeta.path(), danados + 1), {lineaFija(1)});

    VigiaCajas respuestas(VigiaCajas::Respuesta::dejar(),
                          botones({QStringLiteral("OK"), QStringLiteral("Recuperar el pedido")}));
    auto ventana = ventanaConDiario(carpeta.path());
    mostrar(*ventana, respuestas, 2);
    QString esperado =
        QStringLiteral("No se pueden recuperar %1 pedidos guardados en la carpeta\n%2").arg(danados).arg(carpeta.path());
    for (int n = 1; n <= qMin(danados, 12); ++n) {
        const QString nombre = QFileInfo(dejado(carpeta.path(), n)).fileName();
        const QStringList aparte = archivos(carpeta.path(), QStringLiteral("danado-*-") + nombre);
        QCOMPARE(aparte.size(), 1);
        esperado += QStringLiteral("\n- %1: no es un pedido guardado por este programa; dejado aparte como %2")
                        .arg(nombre, aparte.front());
    }
    if (danados > 12)
        esperado += QStringLiteral("\ny %1 más.").arg(danados - 12);
    QCOMPARE(respuestas.cajas().front().texto, esperado);
    QCOMPARE(archivos(carpeta.path(), QStringLiteral("danado-*")).size(), danados);
    QCOMPARE(lineasDe(memo(*ventana)), textos({lineaFija(1)}));
}

VENTANA_TEST_MAIN(TestDiario)
#include "tst_diario.moc"
