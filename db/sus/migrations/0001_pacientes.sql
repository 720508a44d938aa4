-- The SUS billing database: its patient register. Accounts exported from
-- admissions get their own tables with the export.

-- NASCIMENTO is kept as "yyyymmdd" text, as the billing side reads it.
CREATE TABLE PACIENTES (
    ID          INTEGER NOT NULL,
    REGISTRO    VARCHAR(20),
    NOME        VARCHAR(60) NOT NULL,
    NASCIMENTO  VARCHAR(8),
    NOME_MAE    VARCHAR(50),
    CONSTRAINT PK_PACIENTES PRIMARY KEY (ID)
);
CREATE INDEX IX_PACIENTES_IDENTIDADE ON PACIENTES (NOME, NASCIMENTO, NOME_MAE);
CREATE INDEX IX_PACIENTES_REGISTRO ON PACIENTES (REGISTRO);

CREATE SEQUENCE GEN_PACIENTES_ID;
