#pragma once
// What the shell's form tests share: the outside actions recorded instead of run, the short date
// fixed, and every program-wide form unloaded at the end.
#include "common/db.h"
#include "common/ui/saidas.h"
#include "testkit/testkit.h"

#include <QUrl>
#include <functional>
#include <vector>

namespace cavoro::test {

class Shell {
public:
    explicit Shell(const QDateTime& agora = QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    ~Shell();

    Ambiente amb;
    std::vector<QUrl> enderecos;
    std::vector<QStringList> programas;
    int encerramentos = 0;

    ScriptedDialogs& dialogos() { return amb.dialogos(); }
};

// Unloads every program-wide form that is shown.
void fechaTudo();
// Brings to the front every tab page `w` sits on.
void mostraAbaDe(QWidget* w);
// Opens every registered screen in turn (its questions answered No) and hands `examina` each
// window shown, then the editor a list's "Novo..." button opens; closes them all after each screen.
void percorreTelas(ScriptedDialogs& d, const std::function<void(QWidget*)>& examina);

// Rows for the counters' files.
void venda(const QString& doc, const QVariant& data, const QString& total, int linhas);
void ordem(const QString& cd, const QVariant& data, const QString& total, int linhas);
void conta(const QVariant& vencimento, const QString& situacao, const QString& valor);
void compromisso(const QVariant& data);
void cliente(const QString& d, const QString& m);

// A user with the full rights list, `mudancas` applied (area, operation -> permission).
QString usuario(const QString& nome, const QString& senha, const QString& status = QStringLiteral("Ativo"),
                const std::vector<std::tuple<QString, QString, QString>>& mudancas = {});

}  // namespace cavoro::test
