#pragma once
// The client and supplier screens. Clients and suppliers are twins: one editor and one list of
// people, each built for its register with the differences between the two.
#include "common/ui/cadastro_telas.h"

namespace cavoro {

class Grade;

// The register editor of a person (client or supplier).
class EditorPessoa : public EditorCadastro {
    Q_OBJECT
public:
    EditorPessoa(const QString& nomeForm, bool cliente);
    void carrega() override;
    // The "Mostrar" button of the history tab.
    void historico();

    QLineEdit *A1, *a2, *a16, *A3, *a17, *A4, *A5, *A6, *a7, *A8, *A9, *A10, *A11, *A12, *A13, *A14;
    QPlainTextEdit* A15;
    Figura *Image10, *Image11, *Image12, *Image13;  // look-ups: phone 1, phone 2, CNPJ, CPF
    QPushButton* Command1;                          // "Mostrar" (history)
    Grade* Grid1;                                   // history grid

protected:
    const FileLayout& arquivo() const override;
    QString area() const override;
    QLineEdit* caixaNome() const override { return A1; }
    QWidget* focoDaAba(int aba) const override;
    void saiuDe(QWidget* w) override;

    const bool cliente_;
};

// clientes_grava: the client editor, with the birth date, price table, registration date and the
// postal-code button; its side menu closes it.
class clientes_grava : public EditorPessoa {
    Q_OBJECT
public:
    clientes_grava();
    // The postal-code button beside the CEP box.
    void cep();

    QLineEdit *D1, *d, *m, *tb;
    QPushButton* Command19;

protected:
    void valoresIniciais() override;
    void saiuDe(QWidget* w) override;
};

// The register list of people.
class ListaPessoa : public ListaCadastro {
    Q_OBJECT
public:
    ListaPessoa(const QString& nomeForm, bool cliente);

protected:
    const FileLayout& arquivo() const override;
    QString area() const override;
    QStringList linha(const Row& r) const override;
    int colunaCodigo() const override { return 4; }
    QString perguntaExclusao() const override;

    const bool cliente_;
};

// clientes_inicial: the client list (name, street and phone searches; no side menu).
class clientes_inicial : public ListaPessoa {
    Q_OBJECT
public:
    clientes_inicial();
    QLineEdit *A2, *A3;
    Figura *Image13, *Image11, *Image6;  // searches by name, street, phone

protected:
    EditorCadastro& editor() override;
};

}  // namespace cavoro
