#pragma once
// The program's screens by name: every built area registers its screens (src/<area>/telas.h) and
// the shell its own ("suporte_backup", "importacao", and the sub-menus "relatorios" and
// "suporte_menu"). The program's start runs it once; tests run
// it (or one area's registration) before they open screens by name.
namespace cavoro {

void registraTelasShell();
void registraTodasAsTelas();

}  // namespace cavoro
