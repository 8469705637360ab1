#include "stock/entrada_estoque.h"

#include "catalogue/caixavalor.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "stock/arquivos.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {

QString gravaMovimentoRapido(const QString& codigo, const QString& descricao, const QString& quantidade, bool entrada) {
    Db db = Db::open(arq::cavoro17());
    Transaction tx(db);
    const QString cd = db.nextCode(QStringLiteral("cada"), QStringLiteral("cd"));
    db.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {cd});
    const QString hojeTexto = mostraData(hoje());
    db.insert(QStringLiteral("cada"),
              {{"CD", cd},
               {"documento", codigo + QStringLiteral(" - ") + hojeTexto},
               {"fornecedor", entrada ? QStringLiteral("Entrada pelo cadastro.") : QStringLiteral("Saída pelo cadastro.")},
               {"operacao", entrada ? QStringLiteral("Entrada") : QStringLiteral("Saída")},
               {"data", hojeTexto},
               {"vv1", "0"}, {"vv2", "0"}, {"vv3", "0"}, {"vv4", "0"}, {"vv5", "0"}, {"valor", "0"},
               {"qtda", quantidade},
               {"codigo", codigo},
               {"descricao", descricao}});
    tx.commit();
    return cd;
}

entrada_estoque::entrada_estoque() : Form(QStringLiteral("entrada_estoque")) {
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::Tool);
    resize(620, 360);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    Image7 = new Figura(QStringLiteral("Image7"), QStringLiteral("Estoque          Esc - volta          x"), this);
    Image7->setFlat(true);
    Image7->setMinimumHeight(60);
    Image7->setStyleSheet(QStringLiteral("background: #1f3a68; color: white; text-align: left; padding-left: 30px; "
                                         "font: bold 15pt Verdana; border: none"));
    connect(Image7, &QPushButton::clicked, this, [this] { descarrega(); });
    raiz->addWidget(Image7);

    auto* g = new QGridLayout;
    g->setContentsMargins(30, 16, 30, 16);
    D4 = new QLineEdit(this);
    D4->setObjectName(QStringLiteral("D4"));
    D4->setEnabled(false);
    D2 = new QLineEdit(this);
    D2->setObjectName(QStringLiteral("D2"));
    D2->setEnabled(false);
    D1 = new CaixaValor(QStringLiteral("D1"), QString(), false, this);
    D1->defineTextoAoFocar(QStringLiteral("1"));
    Option1 = new QRadioButton(QStringLiteral("ENTRADA"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("SAÍDA"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option1->setChecked(true);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Grava"), this);
    Image12->setMinimumSize(140, 44);
    connect(Image12, &QPushButton::clicked, this, [this] { grava(); });
    g->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    g->addWidget(D4, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Produto"), this), 0, 1);
    g->addWidget(D2, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), this), 2, 0);
    g->addWidget(D1, 3, 0);
    g->addWidget(Option1, 3, 1);
    g->addWidget(Option2, 3, 2);
    g->addWidget(Image12, 4, 2);
    raiz->addLayout(g, 1);
}

void entrada_estoque::carrega() { centraliza(this); }

bool entrada_estoque::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

void entrada_estoque::abre(const QString& codigo, const QString& descricao, std::function<void()> depois) {
    D4->setText(codigo);
    D2->setText(descricao);
    D1->setText(QStringLiteral("0"));
    aoGravar = std::move(depois);
    dialogs().modal(this);
}

void entrada_estoque::grava() {
    if (D1->text().isEmpty()) return;
    try {
        gravaMovimentoRapido(D4->text(), D2->text(), D1->text(), Option1->isChecked());
    } catch (const DbError& e) {
        dialogs().mensagem(QStringLiteral("Não foi possível gravar o movimento; nada foi alterado.\n") + e.mensagem,
                           Icone::Exclamacao);
        return;
    }
    msg(QStringLiteral("Operação realizada com sucesso."));
    const std::function<void()> depois = aoGravar;
    descarrega();
    if (depois) depois();
}

}  // namespace cavoro
