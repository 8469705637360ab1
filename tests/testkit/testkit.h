#pragma once
// What every test uses: a temporary program folder, the scripted dialogs and the clock.
#include "common/carimbo.h"
#include "common/ui/dialogs.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cavoro {
struct FileLayout;
}

namespace cavoro::test {

// A message the program showed.
struct Mensagem {
    QString texto;
    Icone icone;
    QString titulo;
    bool pergunta = false;
};

// The dialogs service of the tests: records every message and answers from a script.
// A question or input with no scripted answer fails the test (and answers No / cancel).
class ScriptedDialogs : public Dialogs {
public:
    std::vector<Mensagem> mensagens;
    std::deque<bool> respostas;                       // answers to questions, in order
    std::deque<std::optional<QString>> entradas;      // answers to input boxes, in order
    // Runs when a form is shown modally (drive it and close it); by default it returns at once.
    std::function<void(QWidget*)> aoModal;

    void mensagem(const QString& texto, Icone icone, const QString& titulo) override;
    bool pergunta(const QString& texto, const QString& titulo) override;
    std::optional<QString> entrada(const QString& texto, const QString& titulo, const QString& inicial,
                                   bool mascarado) override;
    void modal(QWidget* form) override;

    // The texts shown, in order.
    QStringList textos() const;
    QString ultima() const { return mensagens.empty() ? QString() : mensagens.back().texto; }
};

// A fresh program folder for one test, with the scripted dialogs installed, nobody signed in,
// every screen registered by its area (shell/telas.h) and the clock fixed at `agora`
// (17/12/2026 10:00 unless given). Everything goes back at the end.
class Ambiente {
public:
    explicit Ambiente(const QDateTime& agora = QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    ~Ambiente();
    QString pasta() const { return dir_.path(); }
    QString arquivo(const QString& nome) const { return dir_.path() + u'/' + nome; }
    ScriptedDialogs& dialogos() { return *dialogs_; }

private:
    QTemporaryDir dir_;
    ScriptedDialogs* dialogs_;
    std::unique_ptr<Dialogs> anterior_;
};

// What a list keeps of a record it shows, taken now, for a deletion as the list does it: the first
// row of the code `cd` of a one-row record (its row), or every row of the code of a document.
Carimbo linhaListada(const FileLayout& arquivo, const QString& cd, const QString& coluna = QStringLiteral("cd"));
Carimbo documentoListado(const FileLayout& arquivo, const QString& chave, const QString& coluna = QStringLiteral("cd"));

// Pastes a text into a box as a user does: the box's text selected (as boxes select it on entry),
// the text on the clipboard, Ctrl+V.
void cola(QWidget* caixa, const QString& texto);

// Damage that a data file meets outside the program, for the tests of the start check and the
// backup. The file's page `pagina` (from 1) overwritten with garbage:
void sobrescrevePagina(const QString& caminho, int pagina);
// Beside `caminho`, the journal of a write cut short on another folder's file of the same name
// (made here by `layout`, a few rows): opening `caminho` plays that file's pages back into it and
// cuts it to that file's size.
void poeDiarioDeOutraPasta(const QString& caminho, const FileLayout& layout);

// The project's source folder (the checkout), for files of resources/ the tests install.
QString pastaFonte();
// Folder of the team's shared outside files (schemas, samples, fixtures), or "" when absent.
QString pastaShared();
// Skips the current test with a reason when the shared folder is absent.
#define CAVORO_PRECISA_SHARED()                                                              \
    do {                                                                                     \
        if (::cavoro::test::pastaShared().isEmpty())                                         \
            GTEST_SKIP() << "the shared folder of outside files (../shared) is not present"; \
    } while (0)

}  // namespace cavoro::test

// Readable QString values in test failures.
#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }
