#!/usr/bin/env bash
# Creates, once, the local deployment: a CA and a certificate for the stand-in service on
# 127.0.0.1, and the minisign key pair that signs the stand-in archives. Then writes the
# deployment settings file that the build reads. Idempotent: existing keys are kept.
set -euo pipefail
dir=${1:?usage: deploiement-local.sh DIR}
mkdir -p "$dir"
cd "$dir"

if [[ ! -f ca.pem || ! -f serveur.pem || ! -f serveur.key ]]; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
    -subj "/CN=Vexora Games local CA" -keyout ca.key -out ca.pem \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -subj "/CN=127.0.0.1" -keyout serveur.key -out serveur.csr 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > serveur.ext
  openssl x509 -req -in serveur.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
    -extfile serveur.ext -out serveur.pem 2>/dev/null
  rm -f serveur.csr serveur.ext
fi

if [[ ! -f minisign.pub || ! -f minisign.key ]]; then
  minisign -G -W -f -p minisign.pub -s minisign.key >/dev/null
fi

cle=$(base64 -w0 < minisign.pub)
cat > deploiement.json <<JSON
{
  "origine_service": "https://127.0.0.1:8443",
  "prefixe_connexion": "https://127.0.0.1:8443/connexion/",
  "cle_publique": "$cle",
  "origines_images": ["https://cdn.discordapp.com", "https://p16-sign-va.tiktokcdn.com", "https://p77-sign-va.tiktokcdn.com"],
  "certificat_ca": "$dir/ca.pem"
}
JSON
