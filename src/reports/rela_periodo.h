#pragma once
// The reports that list the records of one file dated in the period with one print picture: the
// quotes, clients and products reports (with the export box) and the agenda report (preview only).
#include "reports/rela_base.h"

namespace cavoro {

// The shape of the four forms: period boxes, "Imprimir", and "Gerar arquivo para o Excel" where
// the report offers a spreadsheet.
class RelatorioPeriodo : public FormRelatorio {
    Q_OBJECT
public:
    RelatorioPeriodo(const QString& nome, const QString& titulo, bool comPlanilha = true);

    void imprime();  // Image1

    CaixaData *D1, *D2;
    QPushButton *Command25, *Command1;
    Figura* Image1;

protected:
    // The layout file, the scratch title and the rows of the form's report.
    virtual QString layout() const = 0;
    virtual QString titulo() const = 0;
    virtual std::vector<Fields> linhas(const relat::Cabecalho& c, const relat::Periodo& p) const = 0;
};

class rela1 : public RelatorioPeriodo {
    Q_OBJECT
public:
    rela1();

protected:
    QString layout() const override { return QStringLiteral("rela1.rpt"); }
    QString titulo() const override { return relat::kTituloOrcamentos; }
    std::vector<Fields> linhas(const relat::Cabecalho& c, const relat::Periodo& p) const override {
        return relat::orcamentos(c, p);
    }
};

class rela4 : public RelatorioPeriodo {
    Q_OBJECT
public:
    rela4();

protected:
    QString layout() const override { return QStringLiteral("rela3.rpt"); }
    QString titulo() const override { return relat::kTituloClientes; }
    std::vector<Fields> linhas(const relat::Cabecalho& c, const relat::Periodo& p) const override {
        return relat::clientes(c, p);
    }
};

class rela5 : public RelatorioPeriodo {
    Q_OBJECT
public:
    rela5();

protected:
    QString layout() const override { return QStringLiteral("rela4.rpt"); }
    QString titulo() const override { return relat::kTituloProdutos; }
    std::vector<Fields> linhas(const relat::Cabecalho& c, const relat::Periodo& p) const override {
        return relat::produtos(c, p);
    }
};

class rela6 : public RelatorioPeriodo {
    Q_OBJECT
public:
    rela6();

protected:
    QString layout() const override { return QStringLiteral("rela5.rpt"); }
    QString titulo() const override { return relat::kTituloAgenda; }
    std::vector<Fields> linhas(const relat::Cabecalho& c, const relat::Periodo& p) const override {
        return relat::agenda(c, p);
    }
};

}  // namespace cavoro
