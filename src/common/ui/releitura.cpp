#include "common/ui/releitura.h"

#include "common/db.h"
#include "common/figuras.h"

#include <QHash>
#include <QObject>

namespace cavoro {
namespace {

struct Acompanhada {
    std::vector<const FileLayout*> arquivos;
    std::function<void()> releia;
    QByteArray versoes;  // when the screen last read them; empty: unknown, read again
};

QHash<const QWidget*, Acompanhada>& acompanhadas() {
    static QHash<const QWidget*, Acompanhada> a;
    return a;
}

QByteArray versoesAgora(const std::vector<const FileLayout*>& arquivos) {
    try {
        return versoesDosArquivos(arquivos);
    } catch (const DbError&) {
        return {};  // read again: the screen's own reading shows the error
    }
}

}  // namespace

void acompanhaArquivos(QWidget* tela, std::vector<const FileLayout*> arquivos, std::function<void()> releia) {
    if (!tela) return;
    if (!acompanhadas().contains(tela))
        QObject::connect(tela, &QObject::destroyed, [tela] { acompanhadas().remove(tela); });
    const QByteArray v = versoesAgora(arquivos);
    acompanhadas().insert(tela, {std::move(arquivos), std::move(releia), v});
}

void releSeMudou(QWidget* tela) {
    const auto it = acompanhadas().find(tela);
    if (it == acompanhadas().end() || !it->releia) return;
    const QByteArray agora = versoesAgora(it->arquivos);
    if (!agora.isEmpty() && agora == it->versoes) return;
    // Taken before the reading: a change that comes between is read at the next bringing back.
    it->versoes = agora;
    const std::function<void()> releia = it->releia;
    releia();
}

}  // namespace cavoro
