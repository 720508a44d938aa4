#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database on first use and
# starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
build_dir=${CORVALIS_BUILD_DIR:-build}
admin="$build_dir/src/admin/corvalis-admin"
program="$build_dir/src/app/corvalis-internacao"

# The program's own settings decide which database it opens; without settings
# it opens the embedded demo database, which is created here the first time.
if ! "$admin" status --quiet; then
    echo "Criando o banco de demonstração..."
    "$admin" create-demo-default
fi
exec "$program" "$@"
