#pragma once
// The payables report rela7 and the receivables report rela8: the accounts due in the period,
// all of them or those of a status, a name or a group typed exactly as stored; preview only.
#include "reports/rela_base.h"

#include <QComboBox>

namespace cavoro {

class RelatorioContas : public FormRelatorio {
    Q_OBJECT
public:
    RelatorioContas(const QString& nome, relat::Livro livro);
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // The four prints: Image1 period, Image2 status, Image3 name, Image6 group.
    void imprime(relat::FiltroConta f);

    CaixaData *D1, *D2;
    QPushButton *Command25, *Command1;
    QLabel *Label10, *Label21, *Label12;
    QComboBox *A2, *A5, *A7;
    Figura *Image1, *Image2, *Image3, *Image6;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    relat::Livro livro_;
};

class rela7 : public RelatorioContas {
    Q_OBJECT
public:
    rela7();
};

class rela8 : public RelatorioContas {
    Q_OBJECT
public:
    rela8();
};

}  // namespace cavoro
