#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database on first use and
# starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh >/dev/null
build_dir=${CORVALIS_BUILD_DIR:-build}
admin="$build_dir/src/admin/corvalis-admin"
program="$build_dir/src/app/corvalis-internacao"

# The workstation's settings decide which database the program opens; without
# settings it opens the embedded demo database, created here the first time.
set +e
"$admin" status --quiet
state=$?
set -e
case $state in
    0) ;;
    4)
        echo "Criando o banco de demonstração (usuário administrador: admin)..."
        if [[ -t 0 ]]; then
            "$admin" create --demo
        else
            password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=' | cut -c1-12)
            printf '%s\n' "$password" | "$admin" create --demo --password-stdin
            echo "Senha do administrador admin: $password"
            echo "(anote-a; para trocá-la: $admin passwd admin)"
        fi
        ;;
    5) "$admin" migrate ;;
    *) echo "O banco de dados configurado não pode ser usado (corvalis-admin status: $state)." >&2
       exit "$state" ;;
esac

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "Nenhuma tela gráfica encontrada (DISPLAY). Rode sob X11/Wayland ou Xvfb." >&2
fi
exec "$program" "$@"
