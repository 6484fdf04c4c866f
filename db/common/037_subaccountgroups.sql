/* Sub-account groups, one shape and the same rows in both databases: this
   file is the common database's, and db/company/037_subaccountgroups.sql is
   a link to it. The same sub-account number means the same object on every
   account of a group; 0 is no group, 1 the partners. The charts of both
   databases (040_accounts.sql) name a group per account. */

CREATE TABLE AKGRUPP (
  AKG_ID    INTEGER NOT NULL,
  AKG_NIMI  VARCHAR(50),
  CONSTRAINT PK_AKGRUPP PRIMARY KEY (AKG_ID)
);

INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (0, 'Vaba');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (1, 'Partner');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (2, 'Klient');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (3, 'Hankija');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (4, 'Kaup või teenus');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (5, 'Kaup');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (6, 'Teenus');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (7, 'Aruandev isik, töötaja');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (8, 'Aruandev isik');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (9, 'Töötaja');
INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (10, 'Põhivara objekt');
COMMIT;

GRANT ALL ON AKGRUPP TO ROLE ADMINN, ROLE ACCOUNTANT;
