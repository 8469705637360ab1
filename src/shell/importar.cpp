#include "shell/importar.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/forms.h"
#include "common/programfolder.h"
#include "shell/importa_regras.h"
#include "common/ui/saidas.h"

#include <QApplication>
#include <QWidget>

namespace cavoro {
namespace {

AbreFonte& abridor() {
    static AbreFonte f;
    return f;
}

std::unique_ptr<FonteTabelas> abre(const QString& relativo) {
    const QString caminhoReal = caminho(relativo);
    if (abridor()) return abridor()(caminhoReal, relativo);
    return std::make_unique<LeitorMdb>(caminhoReal, relativo);
}

void encerra() {
    cursorNormal();
    encerraPrograma();
}

// One step: reads the source and writes its rows in one transaction. On failure the reason is
// shown, nothing of this step was written, and false comes back.
bool passo(const QString& arquivo, const std::function<int(FonteTabelas&)>& importa, const QString& nadaGravado) {
    return comAmpulheta(nadaGravado, [&] {
        std::unique_ptr<FonteTabelas> fonte = abre(arquivo);
        importa(*fonte);
    });
}

}  // namespace

void defineAbreFonteImportacao(AbreFonte f) { abridor() = std::move(f); }

void importaDoSistemaAnterior() {
    if (confirma(QStringLiteral("Confirma IMPORTAÇÃO DE PRODUTOS?"))) {
        const bool ok = passo(kArquivoProdutosAnterior, [](FonteTabelas& f) { return importaProdutos(f, hoje()); },
                              QStringLiteral("Nenhum produto foi importado."));
        // A failure stops the import there, as any database error does; the program ends.
        if (!ok) return encerra();
    }
    if (confirma(QStringLiteral("Confirma IMPORTAÇÃO DE CLIENTES"))) {
        if (passo(kArquivoClientesAnterior, [](FonteTabelas& f) { return importaClientes(f, hoje()); },
                  QStringLiteral("Nenhum cliente foi importado.")))
            msg(QStringLiteral("Clientes importados."));
    }
    encerra();
}

}  // namespace cavoro
