/* Company database: the account debt groups.

   A group's accounts (VOLA_GR_KONTOD) belong to it: deleting a group takes
   them along, and no account row can name a group that does not exist. */

ALTER TABLE VOLA_GR_KONTOD ADD CONSTRAINT FK_VOLA_GR_KONTOD_GRUPP FOREIGN KEY (VOLA_GR_ID)
  REFERENCES VOLA_GRUPID (VOLA_GR_ID) ON DELETE CASCADE;
