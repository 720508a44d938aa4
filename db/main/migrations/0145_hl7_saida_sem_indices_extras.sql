-- Every movement writes its message in its own transaction, and every index
-- of the outbox is one more page the engine writes to disk when the movement
-- commits. Two of them serve nobody: the control id is made from the ID
-- ("CV" and the ID in ten digits), so the primary key already keeps it
-- unique, and no query looks messages up by admission (the sender and the
-- screen read by ID).
ALTER TABLE INT_HL7_SAIDA DROP CONSTRAINT UK_INT_HL7_SAIDA_CONTROLE;
DROP INDEX IX_INT_HL7_SAIDA_INTERNAMENTO;
