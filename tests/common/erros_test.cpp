/*
 * Checks what happens to an exception thrown inside a callback or a Qt event handler. The first
 * tests pass throwing and non-throwing callbacks to `tenta` and `comAmpulheta`, then look at the
 * returned bool, the recorded dialogs and the override cursor. The last test lets exceptions
 * escape from a key handler and a clicked slot, and expects both a dialog and a log entry while
 * events keep being delivered. Each case builds its own `test::Ambiente`, so message counts start
 * from zero and file paths come from that object.
 */
#include "common/ui/erros.h"

#include "common/db.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <filesystem>
#include <stdexcept>

using namespace cavoro;

namespace {

// A log that can't be opened reads as an empty string, so a log that was not written shows up as
// failed content checks in the caller.
QString lerLog(const test::Ambiente& amb) {
    QFile f(amb.arquivo(QStringLiteral("cavoro.log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

TEST(CaminhoDoErro, ErroDeDadosMostraUmaMensagemEDevolveOPonteiro) {
    struct Caso {
        const char* nome;
        QString falha;
        bool ampulheta;
        QString esperado;
    };
    const Caso casos[] = {
        {"sem a primeira linha", QString(), false, QStringLiteral("arquivo ocupado")},
        {"com a primeira linha", QStringLiteral("Não foi possível ler o cadastro."), false,
         QStringLiteral("Não foi possível ler o cadastro.\narquivo ocupado")},
        {"com a ampulheta", QStringLiteral("Não foi possível pesquisar."), true,
         QStringLiteral("Não foi possível pesquisar.\narquivo ocupado")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::Ambiente amb;
        bool depois = false;
        // Starts as the arrow so that a missing override cursor fails the WaitCursor check below.
        // The shape has to be sampled inside the callback, because the cursor is expected to be
        // gone once the call returns.
        Qt::CursorShape durante = Qt::ArrowCursor;
        const auto corpo = [&] {
            if (QApplication::overrideCursor()) durante = QApplication::overrideCursor()->shape();
            throw DbError(QStringLiteral("arquivo ocupado"));
            depois = true;
        };
        // An empty `falha` leaves the error text alone, "arquivo ocupado"; otherwise `falha` comes
        // first and the error text follows after a newline.
        const bool ok = c.ampulheta ? comAmpulheta(c.falha, corpo) : tenta(c.falha, corpo);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(depois);
        // ASSERT stops here on a wrong count, since the next lines index element 0.
        ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
        EXPECT_EQ(amb.dialogos().mensagens[0].texto, c.esperado);
        EXPECT_EQ(amb.dialogos().mensagens[0].icone, Icone::Exclamacao);
        EXPECT_TRUE(amb.dialogos().mensagens[0].titulo.isEmpty());
        if (c.ampulheta) EXPECT_EQ(durante, Qt::WaitCursor);
        // Qt keeps override cursors on a stack, so one left behind by the exception path would
        // stay over the whole application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A call of the standard library that the system refuses (here a file that is not there) carries
// the system's own text; it is shown only below a Portuguese first line.
TEST(CaminhoDoErro, ErroDoSistemaNuncaApareceSozinho) {
    const struct {
        const char* nome;
        QString falha;
        QString primeira;
    } casos[] = {
        {"sem a primeira linha", QString(), kErroDoSistema},
        {"com a primeira linha", QStringLiteral("Não foi possível ler a foto."), QStringLiteral("Não foi possível ler a foto.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        test::Ambiente amb;
        const std::string ausente = amb.arquivo(QStringLiteral("nao-existe.jpg")).toStdString();
        // The overload of `file_size` without an error_code reports a missing file by throwing
        // `std::filesystem::filesystem_error`, not a `DbError`, so this covers a second kind of
        // caught exception.
        EXPECT_FALSE(tenta(c.falha, [&] { (void)std::filesystem::file_size(ausente); }));
        ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
        const QStringList linhas = amb.dialogos().ultima().split(u'\n');
        // With an empty `falha` the text still has two lines, because `kErroDoSistema` takes the
        // first one.
        ASSERT_EQ(linhas.size(), 2) << amb.dialogos().ultima().toStdString();
        EXPECT_EQ(linhas[0], c.primeira);
        EXPECT_TRUE(linhas[1].contains(QStringLiteral("nao-existe.jpg"))) << linhas[1].toStdString();
        EXPECT_EQ(amb.dialogos().mensagens[0].icone, Icone::Exclamacao);
    }
}

TEST(CaminhoDoErro, SemErroNadaMostraEAAmpulhetaSai) {
    test::Ambiente amb;
    int vezes = 0;
    EXPECT_TRUE(comAmpulheta(QStringLiteral("x"), [&] { ++vezes; }));
    EXPECT_EQ(vezes, 1);
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(CaminhoDoErro, ErroDeProgramaNaoEEngolidoComoErroDeDados) {
    test::Ambiente amb;
    // `std::logic_error` is outside the `std::runtime_error` family that `filesystem_error`
    // belongs to; it must reach the caller with no dialog shown on the way.
    EXPECT_THROW(tenta(QStringLiteral("x"), [] { throw std::logic_error("defeito"); }), std::logic_error);
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
}

namespace {

// A widget whose key handler fails the first time, as a handler with a missed catch would.
class Falha : public QWidget {
public:
    int teclas = 0;
    bool falhar = true;

protected:
    void keyPressEvent(QKeyEvent*) override {
        ++teclas;
        if (falhar) {
            // Cleared before the throw, as nothing after it runs; the second key is then only
            // counted.
            falhar = false;
            throw DbError(QStringLiteral("disco cheio"));
        }
    }
};

}  // namespace

TEST(UltimoRecurso, ErroQueEscapaDoEventoVaiAoLogEAoUsuarioEOProgramaSegue) {
    test::Ambiente amb;
    Falha w;
    // The exception must be caught between the handler and this call, or it would leave the test
    // body and the checks below would not run.
    QTest::keyClick(&w, Qt::Key_A);
    ASSERT_EQ(amb.dialogos().mensagens.size(), 1u);
    EXPECT_EQ(amb.dialogos().mensagens[0].texto, kErroInesperado + QStringLiteral("\ndisco cheio"));
    const QString log = lerLog(amb);
    EXPECT_TRUE(log.startsWith(QStringLiteral("17/12/2026 10:00:00 "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("disco cheio")));
    // The program goes on: the next key reaches the same handler.
    QTest::keyClick(&w, Qt::Key_B);
    EXPECT_EQ(w.teclas, 2);
    // Still one message, because the second key press does not throw.
    EXPECT_EQ(amb.dialogos().mensagens.size(), 1u);

    // A slot run by a click throwing something other than a data error: logged too, appended.
    QPushButton b;
    QObject::connect(&b, &QPushButton::clicked, [] { throw std::logic_error("indice fora"); });
    b.show();
    QTest::mouseClick(&b, Qt::LeftButton);
    ASSERT_EQ(amb.dialogos().mensagens.size(), 2u);
    EXPECT_TRUE(amb.dialogos().ultima().endsWith(QStringLiteral("indice fora")));
    // One newline per failure: "disco cheio" and "indice fora" give 2. A log rewritten at each
    // failure would give 1.
    EXPECT_EQ(lerLog(amb).count(u'\n'), 2);
    EXPECT_TRUE(lerLog(amb).contains(QStringLiteral("indice fora")));
}
