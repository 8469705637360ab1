#pragma once
// The service register: the editor servicos_grava and the list servicos_inicial, on the shared
// register screens.
#include "common/ui/cadastro_telas.h"
#include "common/ui/rights.h"

namespace cavoro {

class CaixaValor;

class servicos_grava : public EditorCadastro {
    Q_OBJECT
public:
    servicos_grava();
    void carrega() override;

    QLineEdit* A1 = nullptr;       // name
    QLineEdit* a2 = nullptr;       // estimated time
    QPlainTextEdit* A3 = nullptr;  // description
    CaixaValor* A4 = nullptr;      // cost
    CaixaValor* A5 = nullptr;      // price

protected:
    const FileLayout& arquivo() const override;
    QString area() const override { return area::Servicos; }
    QLineEdit* caixaNome() const override { return A1; }
    void valoresIniciais() override;
    QString gravaNoArquivo() override;
};

class servicos_inicial : public ListaCadastro {
    Q_OBJECT
public:
    servicos_inicial();

protected:
    const FileLayout& arquivo() const override;
    QString area() const override { return area::Servicos; }
    QStringList linha(const Row& r) const override;
    int colunaCodigo() const override { return 4; }
    QString perguntaExclusao() const override { return QStringLiteral("Confirma EXCLUSÃO do serviço? "); }
    EditorCadastro& editor() override;
};

// The services entry of the menus: the rights check ("SERVIÇOS", "ACESSO"), then the list shown.
// True when shown.
bool abreServicos();

}  // namespace cavoro
