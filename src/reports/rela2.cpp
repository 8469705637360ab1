/*
 * Builds a window with three print buttons that share one path. Each button passes its filter to
 * imprime, which takes the text of the matching box, has the two dates checked, builds the header
 * and hands a row-reading function to the base form's executa. That run fills the scratch table
 * and shows or exports the layout. The name lists stay empty until carrega has run.
 */
#include "reports/rela2.h"

#include "common/ui/erros.h"
#include <QGridLayout>

namespace cavoro {

rela2::rela2() : FormRelatorio(QStringLiteral("rela2"), QStringLiteral("Relatório - Serviços"), 9000, 5600) {
    linhaPeriodo(0, D1, Command25, D2, Command1);
    Label21 = legenda(QStringLiteral("Label21"), QStringLiteral("Por cliente"));
    Label2 = legenda(QStringLiteral("Label2"), QStringLiteral("Por técnico"));
    A3 = caixaNomes(QStringLiteral("A3"));
    Combo1 = caixaNomes(QStringLiteral("Combo1"));
    for (QComboBox* c : {A3, Combo1}) c->setMinimumWidth(330);
    Image1 = figura(QStringLiteral("Image1"), QStringLiteral("Imprimir"));
    Image2 = figura(QStringLiteral("Image2"), QStringLiteral("Imprimir"));
    Image3 = figura(QStringLiteral("Image3"), QStringLiteral("Imprimir"));
    grade->addWidget(Image1, 1, 5);
    grade->addWidget(Label21, 2, 0, 1, 4);
    grade->addWidget(A3, 3, 0, 1, 4);
    grade->addWidget(Image2, 3, 5);
    grade->addWidget(Label2, 4, 0, 1, 4);
    grade->addWidget(Combo1, 5, 0, 1, 4);
    grade->addWidget(Image3, 5, 5);
    grade->addWidget(caixaPlanilha(), 6, 0, 1, 4);
    grade->setRowStretch(7, 1);
    grade->setColumnStretch(4, 1);
    setTabOrder(D2, A3);
    setTabOrder(A3, Combo1);

    connect(Image1, &QPushButton::clicked, this, [this] { imprime(relat::FiltroOS::Nenhum); });
    connect(Image2, &QPushButton::clicked, this, [this] { imprime(relat::FiltroOS::Cliente); });
    connect(Image3, &QPushButton::clicked, this, [this] { imprime(relat::FiltroOS::Tecnico); });
}

void rela2::carrega() {
    FormRelatorio::carrega();
    tenta(QStringLiteral("Não foi possível ler as listas do relatório."), [&] {
        A3->addItems(relat::nomesClientes());
        Combo1->addItems(relat::usuarios());
    });
    // addItems on an empty box makes the first name current, so without this reset a client and a
    // technician would look chosen before the user picked one.
    for (QComboBox* c : {A3, Combo1}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

void rela2::imprime(relat::FiltroOS f) {
    const QString texto = f == relat::FiltroOS::Cliente   ? A3->currentText()
                          : f == relat::FiltroOS::Tecnico ? Combo1->currentText()
                                                          : QString();
    const auto lido = periodo(D1, D2);
    if (!lido) return;
    const relat::Periodo p = *lido;
    const relat::Cabecalho c = cabecalho(relat::kTituloServicos, relat::textoPeriodo(p));
    // The three-argument executa lets the export box decide between preview and spreadsheet. The
    // lambda may capture locals by reference because executa has finished with it when it returns.
    executa(QStringLiteral("rela1.rpt"), c, [&] { return relat::servicos(c, p, f, texto); });
}

}  // namespace cavoro
