#pragma once
// Who is signed in and what they may do. The main window shows `usuario` and keeps the rights
// grid; both live here so that every area can run the check without reaching into the shell.
#include <QString>
#include <vector>

namespace cavoro {

struct Direito {
    QString modulo;     // area key, e.g. "VENDAS" or "CONTAS A  RECEBER" (two blanks)
    QString operacao;   // "ACESSO", "GRAVAR", "APAGAR" or "EDITAR"
    QString permissao;  // "SIM" or "NÃO"
};

class Sessao {
public:
    static Sessao& atual();

    // The signed-in user's name as typed at sign-in; empty when nobody signed in.
    const QString& usuario() const { return usuario_; }
    void defineUsuario(const QString& nome) { usuario_ = nome; }
    // The signed-in user's code in the users table (for refreshing their own rights).
    const QString& codigo() const { return codigo_; }
    void defineCodigo(const QString& cd) { codigo_ = cd; }

    // The rights grid: the user's rows in the order the users table returned them.
    const std::vector<Direito>& grade() const { return grade_; }
    // Fills the grid: header row alone, then one row per users-table row in the order read.
    void preencheGrade(std::vector<Direito> linhas) { grade_ = std::move(linhas); }

    // Forgets everything (tests; a new sign-in).
    void limpa();

private:
    QString usuario_;
    QString codigo_;
    std::vector<Direito> grade_;
};

// The rule alone: true when the grid allows (modulo, operacao) for a signed-in `usuario`.
bool permitido(const QString& usuario, const std::vector<Direito>& grade, const QString& modulo,
               const QString& operacao);

// The refusal message of the rights check.
QString mensagemRecusa(const QString& usuario);

// The rights check before a guarded command: allowed, or the refusal message shown and false.
bool direito(const QString& modulo, const QString& operacao);

}  // namespace cavoro
