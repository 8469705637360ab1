/*
 * Lets the user pick one XML file and gives the stock editor the entry made from it. A click on
 * Command12 runs escolhe, which takes a path from the replaceable chooser and passes it to
 * LerArqNFe, where the note is read, turned into a Documento and handed to the editor in that
 * order. Escape, Volta, a cancelled choice and the end of an import all lead to descarrega.
 */
#include "stock/frmnfe.h"

#include "common/ui/icones.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/programfolder.h"
#include "stock/estoque_grava.h"
#include "stock/nfe_importa.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {

EscolheArquivo& escolheXml() {
    // A static handed out by reference: assigning to the result of escolheXml() replaces the
    // chooser for later calls.
    static EscolheArquivo f = [](const QString& pasta, const QString&) -> std::optional<QString> {
        const QString p = QFileDialog::getOpenFileName(nullptr, QString(), pasta,
                                                       QStringLiteral("Arqs. XML(*.xml);;Todos Arqs. (*.*)"));
        if (p.isEmpty()) return std::nullopt;
        return p;
    };
    return f;
}

FrmNFe::FrmNFe() : Form(QStringLiteral("FrmNFe")) {
    setWindowTitle(QStringLiteral("Importa XML"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* instrucoes = new QVBoxLayout;
    QFont f = arial(6.75, true);
    for (const QString& t : {QStringLiteral("01 - CLIQUE NO BOTÃO ABAIXO."),
                             QStringLiteral("02- LOCALIZE NO SEU COMPUTADOR O ARQUIVO XML DE ENTRADA."),
                             QStringLiteral("03- DE UM DUPLO CLIQUE SOBRE O ARQUIVO XML PARA IMPORTAR.")}) {
        auto* l = new QLabel(t, this);
        l->setFont(f);
        instrucoes->addWidget(l);
    }
    topo->addLayout(instrucoes, 1);
    Command15 = new QPushButton(this);
    Command15->setObjectName(QStringLiteral("Command15"));
    poeIcone(Command15, iconeVolta(), QStringLiteral("Volta"));
    Command15->setFixedSize(36, 36);
    topo->addWidget(Command15, 0, Qt::AlignTop);
    raiz->addLayout(topo);
    Command12 = new QPushButton(QStringLiteral("NF-e  Importar XML"), this);
    Command12->setObjectName(QStringLiteral("Command12"));
    Command12->setMinimumHeight(48);
    raiz->addWidget(Command12);
    // Must come after the widgets are in the layout, since sizeHint is computed from them. A hint
    // of 380 x 170 gives 420 x 170.
    setFixedSize(sizeHint().expandedTo(QSize(420, 150)));
    connect(Command12, &QPushButton::clicked, this, &FrmNFe::escolhe);
    connect(Command15, &QPushButton::clicked, this, [this] { descarrega(); });
}

void FrmNFe::carrega() { centraliza(this); }

bool FrmNFe::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

void FrmNFe::escolhe() {
    const std::optional<QString> p = escolheXml()(pastaPrograma(), QString());
    // A replacement chooser may give an empty path instead of nullopt; both count as cancelled.
    if (!p || p->isEmpty()) {
        descarrega();
        return;
    }
    // Lets pending events, such as repaints once the file dialog is gone, run before the import
    // occupies this thread.
    QApplication::processEvents();
    LerArqNFe(*p);
}

void FrmNFe::LerArqNFe(const QString& caminho) {
    try {
        comAmpulheta(QStringLiteral("Não foi possível ler os produtos para importar a nota."), [&] {
            // The whole note is read and checked before the editor changes.
            const estoque::Documento d = estoque::documentoDaNota(estoque::leArquivoNota(caminho));
            form<estoque_grava>().recebeImportacao(d);
        });
    } catch (const estoque::Recusa& r) {
        // Not a failure but the note refused (not a note, too big): its reason, plainly.
        cursorNormal();
        msg(r.mensagem);
    }
    // Stands after the handler, so a refused note gets here too, once its message has been shown.
    descarrega();
}

}  // namespace cavoro
