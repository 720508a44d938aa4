-- The HL7 outbox: every movement of an admission writes its ADT message here
-- in the transaction that writes the movement, so there is never one without
-- the other. ID is the delivery order: it is drawn from INT_HL7_SEQUENCIA,
-- whose single row every writer updates, so writers follow one another and
-- a message never commits behind one with a higher ID (a sender that already
-- passed that ID would skip it). CD_CONTROLE is the message control id the
-- peers see; a message sent again after a crash carries the same one.
CREATE TABLE INT_HL7_SAIDA (
    ID                  INTEGER NOT NULL,
    CD_INTERNAMENTO     INTEGER,
    EVENTO              VARCHAR(3) NOT NULL,
    CD_CONTROLE         VARCHAR(20) NOT NULL,
    MENSAGEM            VARCHAR(8000) CHARACTER SET UTF8 NOT NULL,
    DT_REGISTRO         TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
    CONSTRAINT PK_INT_HL7_SAIDA PRIMARY KEY (ID),
    CONSTRAINT UK_INT_HL7_SAIDA_CONTROLE UNIQUE (CD_CONTROLE)
);
CREATE INDEX IX_INT_HL7_SAIDA_INTERNAMENTO ON INT_HL7_SAIDA (CD_INTERNAMENTO);

CREATE TABLE INT_HL7_SEQUENCIA (
    CHAVE               INTEGER NOT NULL,
    NR_ULTIMO           INTEGER NOT NULL,
    CONSTRAINT PK_INT_HL7_SEQUENCIA PRIMARY KEY (CHAVE)
);
INSERT INTO INT_HL7_SEQUENCIA (CHAVE, NR_ULTIMO) VALUES (1, 0);

-- How far each peer ("host:port") has acknowledged the outbox, and why the
-- last attempt failed (empty when it did not).
CREATE TABLE INT_HL7_ENTREGAS (
    DESTINO             VARCHAR(120) NOT NULL,
    ID_ULTIMO           INTEGER DEFAULT 0 NOT NULL,
    DT_ENTREGA          TIMESTAMP,
    NR_TENTATIVAS       INTEGER DEFAULT 0 NOT NULL,
    DS_ERRO             VARCHAR(500),
    CONSTRAINT PK_INT_HL7_ENTREGAS PRIMARY KEY (DESTINO)
);
