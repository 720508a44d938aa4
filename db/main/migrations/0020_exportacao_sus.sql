-- What the SUS billing database holds of each admission, kept beside the
-- admission so that a discharge, a return or a correction records what it
-- owes the SUS database in its own transaction.
--
-- FL_EXPORTADO and NR_VERSAO are what the SUS database is known to hold:
-- they change only after the SUS database has committed that version (its
-- EXPORTACOES_INTERNACAO row carries the same number). TP_PENDENCIA and
-- NR_VERSAO_PENDENTE are a change owed to it: 'E' write the account, 'X'
-- remove it. An owed change is applied to the SUS database (which ignores a
-- version older than the one it holds) and then confirmed here; a failure
-- or a crash in between leaves it owed, and whoever finds it owed asks the
-- SUS database which version it holds before doing anything else.
CREATE TABLE INT_EXPORTACAO_SUS (
    CD_INTERNAMENTO     INTEGER NOT NULL,
    FL_EXPORTADO        VARCHAR(1) DEFAULT 'F' NOT NULL,
    NR_VERSAO           INTEGER,
    DT_EXPORTACAO       TIMESTAMP,
    TP_PENDENCIA        VARCHAR(1),
    NR_VERSAO_PENDENTE  INTEGER,
    DT_PENDENCIA        TIMESTAMP,
    DS_FALHA            VARCHAR(1000),
    CD_LOG              INTEGER,
    CONSTRAINT PK_INT_EXPORTACAO_SUS PRIMARY KEY (CD_INTERNAMENTO),
    CONSTRAINT FK_EXPSUS_INTERNAMENTO FOREIGN KEY (CD_INTERNAMENTO)
        REFERENCES INT_INTERNAMENTOS (CD_INTERNAMENTO),
    CONSTRAINT FK_EXPSUS_LOG FOREIGN KEY (CD_LOG) REFERENCES LOG_SISTEMA (CD_LOG),
    CONSTRAINT CK_EXPSUS_EXPORTADO CHECK (FL_EXPORTADO IN ('T', 'F')),
    CONSTRAINT CK_EXPSUS_PENDENCIA CHECK (TP_PENDENCIA IS NULL OR TP_PENDENCIA IN ('E', 'X')),
    CONSTRAINT CK_EXPSUS_VERSAO CHECK (TP_PENDENCIA IS NULL OR NR_VERSAO_PENDENTE IS NOT NULL)
);
CREATE INDEX IX_EXPSUS_PENDENCIA ON INT_EXPORTACAO_SUS (TP_PENDENCIA);

-- Versions of exports and removals, increasing across every workstation.
CREATE SEQUENCE GEN_INT_EXPORTACAO_SUS_VERSAO;
